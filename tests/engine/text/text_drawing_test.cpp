#include "engine/text/text_drawing.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_renderer.h"
#include "engine/backends/offscreen/offscreen_backend.h"
#include "engine/text/default_font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/rich_text_markup.h"

namespace Engine {
namespace {

// Keeps every quad of every batch, so a test sees where each glyph lands.
class QuadRecorder : public HeadlessRenderer {
public:
    using HeadlessRenderer::HeadlessRenderer;
    void DrawTexturedQuads(TextureId texture, std::span<const TexturedQuad> batch) override {
        HeadlessRenderer::DrawTexturedQuads(texture, batch);
        quads.insert(quads.end(), batch.begin(), batch.end());
    }
    std::vector<TexturedQuad> quads;
};

RichTextLayout LongLine(const std::string& text, bool bold, float left, float fontSize) {
    RichTextSettings settings;
    settings.rect = {left, 900, 5000, 200};
    settings.fontSize = fontSize;
    settings.wordWrap = false;
    return RichTextLayout::Build(RichTextMarkup::Plain(text, bold), DefaultFontMetrics(), settings);
}

TEST(TextDrawingTest, GlyphsSitOnWholePixelsAndFollowTheDrawnFacesAdvances) {
    // The words whose letters used to wobble by a pixel, in one long run.
    const std::string text =
        "Every view of the engine on one screen: In-out quad, Settings, a cheetah sprints, "
        "jumpy fjords, AVATAR Wolf 0123456789 minimum illumination";
    struct Case {
        float pixelsPerUnit;
        bool bold;
        float left;  // canvas x of the line, off the pixel grid on purpose
        float fontSize;
    };
    const Case cases[] = {
        {0.5f, false, 100.3f, 34},       {0.5f, true, 100.3f, 34},       {1.0f, false, 77.77f, 34},
        {1.0f / 3.0f, false, 41.0f, 34}, {1.0f / 3.0f, true, 12.5f, 50}, {0.37f, false, 3.9f, 45},
        {2.0f, false, 10.1f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixelsPerUnit) + (c.bold ? " bold" : " regular") +
                     " at size " + std::to_string(c.fontSize));
        QuadRecorder renderer(c.pixelsPerUnit);
        GlyphAtlas atlas(renderer, DefaultFontMetrics());
        const RichTextLayout layout = LongLine(text, c.bold, c.left, c.fontSize);
        DrawContext context{renderer, &atlas, nullptr, {}, Affine2::Identity(), 1.0f};
        DrawTextLayout(context, layout, TextDrawStyle{});

        const float raster = GlyphAtlas::RasterSize(c.fontSize * c.pixelsPerUnit);
        const std::vector<CharacterInfo>& characters = layout.Characters();
        ASSERT_FALSE(characters.empty());
        // The line starts on the pixel nearest its layout position; from there the pen moves
        // by whole-pixel advances of the face the glyphs are drawn with.
        float pen = std::round(characters.front().origin.x * c.pixelsPerUnit);
        std::size_t drawn = 0;
        for (const CharacterInfo& character : characters) {
            if (character.isVisible) {
                const GlyphImage* glyph = atlas.Find(character.character, raster, c.bold);
                ASSERT_NE(glyph, nullptr);
                ASSERT_LT(drawn, renderer.quads.size());
                const TexturedQuad& quad = renderer.quads[drawn++];
                const float left = quad.destination.bottomLeft.x * c.pixelsPerUnit;
                const float right = quad.destination.bottomRight.x * c.pixelsPerUnit;
                const float top = quad.destination.topLeft.y * c.pixelsPerUnit;
                EXPECT_NEAR(left + glyph->originPixels, pen, 0.01f)
                    << "at '" << static_cast<char>(character.character) << "' #" << character.index;
                EXPECT_NEAR(top, std::round(top), 0.01f);
                // Copied one to one: the bitmap is neither stretched nor squeezed.
                EXPECT_NEAR(right - left, quad.sourcePixels.width, 0.01f);
            }
            pen += static_cast<float>(atlas.AdvancePixels(character.character, raster, c.bold));
        }
        EXPECT_EQ(drawn, renderer.quads.size());
        // The drawn line stays within a few pixels of the width the layout measured.
        const float measured = layout.Lines().front().width * c.pixelsPerUnit;
        const float start = std::round(characters.front().origin.x * c.pixelsPerUnit);
        EXPECT_NEAR(pen - start, measured, 0.02f * measured);
    }
}

TEST(TextDrawingTest, SpacingTheLayoutAddsBetweenGlyphsIsKeptInWholePixels) {
    // A sprite is as wide as the font's ascent plus descent; the glyph after it starts there.
    RichTextSettings settings;
    settings.rect = {100, 900, 3000, 200};
    settings.fontSize = 40;
    settings.wordWrap = false;
    const RichTextLayout layout =
        RichTextLayout::Build(std::string_view("ab<sprite=0>cd"), DefaultFontMetrics(), settings);
    QuadRecorder renderer(0.5f);
    GlyphAtlas atlas(renderer, DefaultFontMetrics());
    DrawContext context{renderer, &atlas, nullptr, {}, Affine2::Identity(), 1.0f};
    DrawTextLayout(context, layout, TextDrawStyle{});
    const float raster = GlyphAtlas::RasterSize(20);
    const std::vector<CharacterInfo>& characters = layout.Characters();
    ASSERT_EQ(characters.size(), 5u);
    ASSERT_EQ(renderer.quads.size(), 4u);  // no picture cache, so the sprite is not drawn
    const float spritePixels = std::round(characters[2].advance * 0.5f);
    const float expectedC = 50.0f +
                            static_cast<float>(atlas.AdvancePixels(U'a', raster, false) +
                                               atlas.AdvancePixels(U'b', raster, false)) +
                            spritePixels;
    const GlyphImage* glyphC = atlas.Find(U'c', raster, false);
    ASSERT_NE(glyphC, nullptr);
    EXPECT_NEAR(renderer.quads[2].destination.bottomLeft.x * 0.5f + glyphC->originPixels, expectedC,
                0.01f);
}

// SDL_ttf's own bitmap of a glyph at the size the atlas draws it, as a reference.
SDL_Surface* ReferenceGlyph(char32_t codePoint, float pixelSize, int& originX, int& ascent) {
    const int quarters = static_cast<int>(std::lround(GlyphAtlas::RasterSize(pixelSize) * 4));
    TTF_Font* font =
        TTF_OpenFontDPI(DefaultFontMetrics().FaceFile(false).string().c_str(), 18,
                        static_cast<unsigned>(quarters), static_cast<unsigned>(quarters));
    if (font == nullptr) {
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    int minX = 0;
    TTF_GlyphMetrics32(font, static_cast<Uint32>(codePoint), &minX, nullptr, nullptr, nullptr,
                       nullptr);
    originX = std::max(0, -minX);
    ascent = TTF_FontAscent(font);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codePoint),
                                                      SDL_Color{255, 255, 255, 255});
    SDL_Surface* converted =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(rendered);
    TTF_CloseFont(font);
    return converted;
}

TEST(TextDrawingTest, OffscreenGlyphsArePixelForPixelTheFontsBitmaps) {
    // Black glyphs on white: every pixel is 255 less the glyph's coverage. Small sizes lost
    // whole columns (the stems of u, q, d) and a j that reaches left of its pen was drawn
    // right of it.
    struct Case {
        int width, height;
        char32_t glyph;
        float fontSize;
    };
    const Case cases[] = {
        {360, 640, U'u', 34},   {360, 640, U'q', 34},   {540, 960, U'd', 34}, {540, 960, U'j', 34},
        {1080, 1920, U'j', 50}, {1080, 1920, U'W', 34}, {360, 640, U'm', 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " '" +
                     static_cast<char>(c.glyph) + "'");
        OffscreenBackend backend(c.width, c.height);
        Renderer& renderer = backend.GetRenderer();
        const float scale = renderer.PixelsPerCanvasUnit();
        GlyphAtlas atlas(renderer, DefaultFontMetrics());
        // The atlas resizes one face from size to size; a glyph made at another size first
        // must leave nothing of that size behind.
        ASSERT_NE(atlas.Find(U'H', 7.0f, false), nullptr);
        // The line starts on canvas x 300, a whole pixel at each of these sizes.
        const RichTextLayout layout =
            LongLine(std::string(1, static_cast<char>(c.glyph)), false, 300, c.fontSize);
        renderer.BeginFrame(Color::White());
        DrawContext context{renderer, &atlas, nullptr, {}, Affine2::Identity(), 1.0f};
        DrawTextLayout(context, layout, TextDrawStyle{});
        renderer.EndFrame();
        backend.Present();

        int originX = 0;
        int ascent = 0;
        SDL_Surface* reference = ReferenceGlyph(c.glyph, c.fontSize * scale, originX, ascent);
        ASSERT_NE(reference, nullptr) << TTF_GetError();
        const CharacterInfo& character = layout.Characters().front();
        const int penX = static_cast<int>(std::lround(character.origin.x * scale));
        const int baselineY = static_cast<int>(
            std::lround((CanvasViewport::CanvasHeight - character.origin.y) * scale));
        int differing = 0;
        SDL_LockSurface(reference);
        for (int y = 0; y < reference->h; ++y) {
            const auto* row = static_cast<const Uint8*>(reference->pixels) + y * reference->pitch;
            for (int x = 0; x < reference->w; ++x) {
                const float coverage = static_cast<float>(row[x * 4 + 3]) / 255.0f;
                const Color drawn = backend.PixelAt(penX - originX + x, baselineY - ascent + y);
                if (std::abs((1.0f - drawn.r) - coverage) > 4.0f / 255.0f) {
                    ++differing;
                }
            }
        }
        SDL_UnlockSurface(reference);
        EXPECT_EQ(differing, 0) << "of " << reference->w * reference->h << " pixels";
        SDL_FreeSurface(reference);
    }
}

}  // namespace
}  // namespace Engine
