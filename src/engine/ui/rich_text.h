#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/input/pointer_handler.h"
#include "engine/render/drawable.h"
#include "engine/text/rich_text_layout.h"
#include "engine/ui/graphic.h"

namespace Engine {

class FontMetrics;

// A text with inline sprites, links and bold, laid out in the node's rectangle. The layout
// is rebuilt lazily when the text, a setting or the rectangle's size changed, so reading
// TextInfo() after a change always gives the final positions.
class RichText : public Graphic, public Drawable, public PointerHandler {
public:
    RichText();

    const std::string& Markup() const { return _markup; }
    void SetText(std::string markup);

    float FontSize() const { return _settings.fontSize; }
    void SetFontSize(float size);
    void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
    void SetWordWrap(bool wrap);
    void SetLineSpacing(float spacing);
    int MaxVisibleCharacters() const { return _settings.maxVisibleCharacters; }
    void SetMaxVisibleCharacters(int count);
    int MaxVisibleLines() const { return _settings.maxVisibleLines; }
    void SetMaxVisibleLines(int count);
    TextOverflow Overflow() const { return _settings.overflow; }
    void SetOverflow(TextOverflow overflow);
    int PageToDisplay() const { return _settings.pageToDisplay; }  // 1-based
    void SetPageToDisplay(int page);
    // Picture paths by sprite index, with width / height of each (square when missing).
    void SetSprites(std::vector<std::string> pictures, std::vector<float> aspects = {});
    void SetSpriteScale(float scale);
    Color LinkColor() const { return _linkColor; }
    void SetLinkColor(Color color);
    // Measures glyphs with other metrics (the fixed stand-in in tests); null goes back to
    // Noto Sans. The metrics must outlive the component.
    void SetMetrics(const FontMetrics* metrics);

    // The layout of the current text, in the node's own space.
    const RichTextLayout& TextInfo() const;

    // The shown character or link under a world point (canvas units), or -1.
    int FindIntersectingCharacter(Vec2 world) const;
    int FindIntersectingLink(Vec2 world) const;
    // The id of the link under a world point, if any.
    std::optional<std::string> LinkAt(Vec2 world) const;

    // Follows a pointer resting on the text: raises SpriteSelected(character, index) each
    // time it lands on a sprite whose index differs from the last one reported. A press does
    // this through the input system; the release forgets the last sprite, so the next touch
    // on the same sprite is reported again (the player may come back to an answer that was
    // left by other means).
    void TrackPointer(Vec2 world);
    void ResetPointerTracking() { _lastSprite = -1; }
    Event<void(char32_t, int)> SpriteSelected;
    // Raised with the link's id when a click lands on a link.
    Event<void(const std::string&)> LinkClicked;

    // Only a text that someone listens to takes presses; any other (the label of a button)
    // lets them through to the control under it.
    bool HandlesPress() const override {
        return SpriteSelected.HasListeners() || LinkClicked.HasListeners();
    }
    void OnPointerDown(const PointerEventData& data) override { TrackPointer(data.position); }
    void OnPointerUp(const PointerEventData&) override { ResetPointerTracking(); }
    void OnPointerClick(const PointerEventData& data) override;

    void Draw(DrawContext& context) const override;

private:
    void Invalidate();
    const FontMetrics& Metrics() const;

    std::string _markup;
    RichTextSettings _settings;
    std::vector<std::string> _sprites;
    Color _linkColor = Color::FromRgba8(38, 110, 190);
    const FontMetrics* _metrics = nullptr;  // not owned; null means Noto Sans
    int _lastSprite = -1;
    mutable std::optional<RichTextLayout> _layout;
    mutable Rect _layoutRect;  // the rectangle the cached layout was built for
};

}  // namespace Engine
