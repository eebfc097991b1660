#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/affine.h"
#include "engine/core/event.h"
#include "engine/render/draw_order.h"
#include "engine/render/renderer.h"
#include "engine/text/rich_text_layout.h"
#include "engine/ui/text.h"

namespace Engine {

class EngineLoop;
class GlyphAtlas;
class Image;
class Node;
class PictureCache;
class Component;
class Drawable;

// Draws a node tree: active nodes in tree order (a child over its parent, a later sibling
// over an earlier one), grouped by drawing layer in the layers' order, with the opacity of
// canvas groups multiplied down and the clips of RectMask nodes applied. Images, texts and
// every Drawable component (rich text, particles, shadows) are drawn.
class DrawPass {
public:
    // The renderer, atlas and cache must outlive the pass; without an atlas texts draw no
    // glyphs and without a cache pictures are skipped (the headless tests need neither).
    explicit DrawPass(Renderer& renderer, GlyphAtlas* glyphs = nullptr,
                      PictureCache* pictures = nullptr);
    ~DrawPass();
    DrawPass(const DrawPass&) = delete;
    DrawPass& operator=(const DrawPass&) = delete;

    void SetClearColor(Color color) { _clearColor = color; }
    Color ClearColor() const { return _clearColor; }

    // One whole frame: begins it, draws the tree, ends it.
    void Draw(Node& root);
    // Draws the loop's tree in its draw phase for as long as the connection lives.
    [[nodiscard]] Connection AttachTo(EngineLoop& loop);

    // What the last frame drew, for tests and the benchmark.
    int LastItemCount() const { return _lastItemCount; }

private:
    enum class Kind { Image, Text, Drawable };
    struct Item {
        int layer;
        int order;
        Kind kind;
        const Component* component;
        Affine2 localToWorld;
        float alpha;
        int clip;  // index into _order.Clips(), -1 for none
    };
    struct TextEntry {
        std::string text;
        std::string font;
        float fontSize = 0;
        float minSize = 0;
        float maxSize = 0;
        bool autoSize = false;
        bool wrapping = false;
        TextAlignment alignment = TextAlignment::Center;
        Rect rect;
        std::optional<RichTextLayout> layout;
        std::uint64_t frame = 0;
    };

    // Adds the node's images, texts and drawables; false hides its subtree.
    bool Collect(Node& node, const DrawState& state);
    // Whether this frame draws other components, or in another order, than the last one.
    bool ShowsOtherComponents();
    void DrawItems(Renderer& renderer, GlyphAtlas* glyphs);
    void DrawImage(Renderer& renderer, const Image& image, const Affine2& map, float alpha);
    void DrawText(Renderer& renderer, GlyphAtlas* glyphs, const Text& text, const Affine2& map,
                  float alpha);
    const RichTextLayout* LayoutOf(const Text& text);

    Renderer& _renderer;
    GlyphAtlas* _glyphs;
    PictureCache* _pictures;
    TextureId _white;
    Color _clearColor = Color::FromRgba8(250, 243, 232);
    std::vector<Item> _items;
    DrawOrder _order;
    std::unordered_map<const Text*, TextEntry> _texts;
    std::uint64_t _frame = 0;
    std::uint64_t _drawnComponents = 0;  // hash of the components the last frame drew
    int _lastItemCount = 0;
    bool _fontsMissing = false;
};

}  // namespace Engine
