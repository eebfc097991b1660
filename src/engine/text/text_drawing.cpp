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

}  // namespace

void DrawTextLayout(DrawContext& context, const RichTextLayout& layout,
                    const TextDrawStyle& style) {
    const float scale = std::sqrt(std::abs(context.localToWorld.Determinant()));
    const float pixelsPerLocal = context.renderer.PixelsPerCanvasUnit() * scale;
    if (pixelsPerLocal <= 0.0f || context.alpha <= 0.0f) {
        return;
    }
    const RichTextSettings& settings = layout.Settings();
    const int fontPixels = static_cast<int>(std::lround(settings.fontSize * pixelsPerLocal));
    std::vector<std::pair<TextureId, std::vector<TexturedQuad>>> batches;
    const auto batchFor = [&](TextureId texture) -> std::vector<TexturedQuad>& {
        for (auto& [id, quads] : batches) {
            if (id == texture) {
                return quads;
            }
        }
        return batches.emplace_back(texture, std::vector<TexturedQuad>{}).second;
    };

    for (const CharacterInfo& c : layout.Characters()) {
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
                context.renderer.DrawTexture(picture->texture,
                                             MapQuad(context.localToWorld, c.quad),
                                             Faded(Color::White(), context.alpha));
            }
            continue;
        }
        if (context.glyphs == nullptr) {
            continue;
        }
        const GlyphImage* glyph = context.glyphs->Find(c.character, fontPixels, c.bold);
        if (glyph == nullptr) {
            continue;
        }
        const float left = c.origin.x;
        const float top = c.origin.y + glyph->ascentPixels / pixelsPerLocal;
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
    const auto& characters = layout.Characters();
    for (std::size_t i = 0; i < characters.size();) {
        const CharacterInfo& first = characters[i];
        if (first.linkIndex < 0 || !layout.IsShown(first.index)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        float right = first.origin.x + first.advance;
        while (end + 1 < characters.size() && characters[end + 1].linkIndex == first.linkIndex &&
               characters[end + 1].line == first.line &&
               layout.IsShown(characters[end + 1].index)) {
            ++end;
            const CharacterInfo& c = characters[end];
            if (c.isVisible) {
                right = c.origin.x + c.advance;
            }
        }
        const float y = first.origin.y - settings.fontSize * 0.1f;
        const Quad underline{{first.origin.x, y - thickness},
                             {first.origin.x, y},
                             {right, y},
                             {right, y - thickness}};
        context.renderer.FillQuad(MapQuad(context.localToWorld, underline),
                                  Faded(style.linkColor, context.alpha));
        i = end + 1;
    }
}

}  // namespace Engine
