#include "engine/text/text_drawing.h"

#include <cmath>
#include <utility>

#include "engine/assets/picture_cache.h"
#include "engine/text/glyph_atlas.h"

namespace Engine {

namespace {

Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// Where each character's pen sits along its line, in local units. The layout measures in
// canvas units with the outline's unhinted advances, so it is the same at every window size;
// the glyphs are drawn from a hinted face at the pixel size they land on, whose advances are
// whole pixels. Placing each bitmap at its layout position would round every glyph on its
// own and leave gaps that differ by a pixel from letter to letter; instead each line starts
// on a pixel corner at its layout position and the pen moves by the drawn face's advances.
// Spacing the layout adds beyond a glyph's advance is kept, in whole pixels.
struct PenPositions {
    std::vector<float> x;        // local x of the pen under each character
    std::vector<float> advance;  // local width the character is drawn with
    std::vector<float> rise;     // local y moving the character's baseline onto a pixel row
};

PenPositions PlacePens(DrawContext& context, const RichTextLayout& layout, float pixelsPerLocal,
                       float rasterPixels) {
    const std::vector<CharacterInfo>& characters = layout.Characters();
    PenPositions pens;
    pens.x.resize(characters.size());
    pens.advance.resize(characters.size());
    pens.rise.resize(characters.size());
    if (context.glyphs == nullptr) {
        // Without drawn glyphs there is no pixel face to follow: the layout's places stand.
        for (std::size_t i = 0; i < characters.size(); ++i) {
            pens.x[i] = characters[i].origin.x;
            pens.advance[i] = characters[i].advance;
        }
        return pens;
    }
    const Affine2& map = context.localToWorld;
    // Snapping a point to the pixel grid only maps back simply when the text is not turned.
    const bool upright = map.b == 0.0f && map.c == 0.0f && map.a != 0.0f && map.d != 0.0f;
    float lineStart = 0.0f;  // local x of the line's first pen, on a pixel corner
    float lineRise = 0.0f;
    long offset = 0;  // pixels from the line's first pen
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const CharacterInfo& c = characters[i];
        const long width = c.isSprite
                               ? std::lround(c.advance * pixelsPerLocal)
                               : context.glyphs->AdvancePixels(c.character, rasterPixels, c.bold);
        pens.advance[i] = static_cast<float>(width) / pixelsPerLocal;
        if (i == 0 || c.line != characters[i - 1].line) {
            lineStart = c.origin.x;
            lineRise = 0.0f;
            if (upright) {
                const Vec2 world = map.Apply(c.origin);
                const Vec2 snapped = context.renderer.SnapToPixel(world);
                lineStart += (snapped.x - world.x) / map.a;
                lineRise = (snapped.y - world.y) / map.d;
            }
            offset = 0;
        } else {
            const CharacterInfo& previous = characters[i - 1];
            const long previousWidth = std::lround(pens.advance[i - 1] * pixelsPerLocal);
            const float extra = c.origin.x - previous.origin.x - previous.advance;
            offset += previousWidth + std::lround(extra * pixelsPerLocal);
        }
        pens.x[i] = lineStart + static_cast<float>(offset) / pixelsPerLocal;
        pens.rise[i] = lineRise;
    }
    return pens;
}

}  // namespace

void DrawTextLayout(DrawContext& context, const RichTextLayout& layout,
                    const TextDrawStyle& style) {
    const float scale = std::sqrt(std::abs(context.localToWorld.Determinant()));
    const float pixelsPerLocal = context.renderer.PixelsPerCanvasUnit() * scale;
    if (pixelsPerLocal <= 0.0f || context.alpha <= 0.0f) {
        return;
    }
    const RichTextSettings& settings = layout.Settings();
    const float rasterPixels = GlyphAtlas::RasterSize(settings.fontSize * pixelsPerLocal);
    const PenPositions pens = PlacePens(context, layout, pixelsPerLocal, rasterPixels);
    std::vector<std::pair<TextureId, std::vector<TexturedQuad>>> batches;
    const auto batchFor = [&](TextureId texture) -> std::vector<TexturedQuad>& {
        for (auto& [id, quads] : batches) {
            if (id == texture) {
                return quads;
            }
        }
        return batches.emplace_back(texture, std::vector<TexturedQuad>{}).second;
    };

    const std::vector<CharacterInfo>& characters = layout.Characters();
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const CharacterInfo& c = characters[i];
        if (!c.isVisible || !layout.IsShown(c.index)) {
            continue;
        }
        if (c.isSprite) {
            if (context.pictures == nullptr || style.sprites == nullptr ||
                static_cast<std::size_t>(c.spriteIndex) >= style.sprites->size()) {
                continue;
            }
            const float width = c.quad.bottomRight.x - c.quad.bottomLeft.x;
            const float height = c.quad.topLeft.y - c.quad.bottomLeft.y;
            const Picture* picture =
                context.pictures->Get((*style.sprites)[static_cast<std::size_t>(c.spriteIndex)],
                                      static_cast<int>(std::ceil(width * pixelsPerLocal)),
                                      static_cast<int>(std::ceil(height * pixelsPerLocal)));
            if (picture != nullptr) {
                const float shift = pens.x[i] - c.origin.x;
                const Quad quad{{c.quad.bottomLeft.x + shift, c.quad.bottomLeft.y},
                                {c.quad.topLeft.x + shift, c.quad.topLeft.y},
                                {c.quad.topRight.x + shift, c.quad.topRight.y},
                                {c.quad.bottomRight.x + shift, c.quad.bottomRight.y}};
                context.renderer.DrawTexture(picture->texture, MapQuad(context.localToWorld, quad),
                                             Faded(Color::White(), context.alpha));
            }
            continue;
        }
        if (context.glyphs == nullptr) {
            continue;
        }
        const GlyphImage* glyph = context.glyphs->Find(c.character, rasterPixels, c.bold);
        if (glyph == nullptr) {
            continue;
        }
        const float left = pens.x[i] - glyph->originPixels / pixelsPerLocal;
        const float top = c.origin.y + pens.rise[i] + glyph->ascentPixels / pixelsPerLocal;
        const float right = left + glyph->sourcePixels.width / pixelsPerLocal;
        const float bottom = top - glyph->sourcePixels.height / pixelsPerLocal;
        const Quad local{{left, bottom}, {left, top}, {right, top}, {right, bottom}};
        const Color color = Faded(c.linkIndex >= 0 ? style.linkColor : style.color, context.alpha);
        batchFor(glyph->texture)
            .push_back({MapQuad(context.localToWorld, local), glyph->sourcePixels, color});
    }
    for (const auto& [texture, quads] : batches) {
        context.renderer.DrawTexturedQuads(texture, quads);
    }

    if (!style.underlineLinks) {
        return;
    }
    // One underline per run of a link on one line, under its shown characters.
    const float thickness = std::max(settings.fontSize * 0.06f, 1.0f / pixelsPerLocal);
    for (std::size_t i = 0; i < characters.size();) {
        const CharacterInfo& first = characters[i];
        if (first.linkIndex < 0 || !layout.IsShown(first.index)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        float right = pens.x[i] + pens.advance[i];
        while (end + 1 < characters.size() && characters[end + 1].linkIndex == first.linkIndex &&
               characters[end + 1].line == first.line &&
               layout.IsShown(characters[end + 1].index)) {
            ++end;
            if (characters[end].isVisible) {
                right = pens.x[end] + pens.advance[end];
            }
        }
        const float left = pens.x[i];
        const float y = first.origin.y + pens.rise[i] - settings.fontSize * 0.1f;
        const Quad underline{{left, y - thickness}, {left, y}, {right, y}, {right, y - thickness}};
        context.renderer.FillQuad(MapQuad(context.localToWorld, underline),
                                  Faded(style.linkColor, context.alpha));
        i = end + 1;
    }
}

}  // namespace Engine
