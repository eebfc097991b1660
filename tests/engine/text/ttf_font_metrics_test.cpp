#include "engine/text/ttf_font_metrics.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backends/headless/headless_renderer.h"
#include "engine/backends/offscreen/offscreen_backend.h"
#include "engine/text/glyph_atlas.h"

namespace Engine {
namespace {

TEST(TtfFontMetricsTest, NotoSansMeasuresProportionallyAndLinearly) {
    const TtfFontMetrics metrics;
    EXPECT_GT(metrics.Ascent(100), 50.0f);
    EXPECT_GT(metrics.Descent(100), 10.0f);
    EXPECT_GE(metrics.LineHeight(100), metrics.Ascent(100) + metrics.Descent(100));
    // A proportional face: W is wider than i, bold is wider than regular.
    EXPECT_GT(metrics.Advance(U'W', 40, false), 2.0f * metrics.Advance(U'i', 40, false));
    EXPECT_GT(metrics.Advance(U'W', 40, true), metrics.Advance(U'W', 40, false));
    // Advances scale with the size, so a text lays out alike at every window size.
    EXPECT_FLOAT_EQ(metrics.Advance(U'a', 30, false) * 2.0f, metrics.Advance(U'a', 60, false));
    EXPECT_FLOAT_EQ(metrics.Ascent(30) * 2.0f, metrics.Ascent(60));
    // Accented capitals of French answers are in the face and take room.
    EXPECT_GT(metrics.Advance(U'\u00C9', 40, true), 10.0f);
    // A code point the face lacks takes the room of the replacement it is drawn as.
    EXPECT_FLOAT_EQ(metrics.Advance(0x10FFFD, 40, false), metrics.Advance(0xFFFD, 40, false));
    EXPECT_GT(metrics.Advance(0x10FFFD, 40, false), 0.0f);
}

TEST(TtfFontMetricsTest, MissingFaceIsReportedWithItsFile) {
    try {
        const TtfFontMetrics metrics("/nonexistent/Nothing.ttf", "/nonexistent/Nothing-Bold.ttf");
        FAIL() << "a missing font file was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/Nothing.ttf"), std::string::npos)
            << error.what();
    }
}

// A text scaled by a tween asks for a new size every frame; the pages it fills must be let
// go between frames instead of piling up for the rest of the game.
TEST(GlyphAtlasTest, KeepsAtMostMaxPagesAcrossFramesOfEverNewSizes) {
    const TtfFontMetrics metrics;
    HeadlessRenderer renderer;
    GlyphAtlas atlas(renderer, metrics);
    const int texturesBefore = renderer.LiveTextureCount();
    int mostPages = 0;
    for (int frame = 0; frame < 400; ++frame) {
        atlas.ReleaseOldPages();
        const float size = 40.0f + 0.25f * static_cast<float>(frame);
        for (const char32_t letter : std::u32string_view(U"WORDPLAY")) {
            ASSERT_NE(atlas.Find(letter, size, frame % 2 == 0), nullptr);
        }
        mostPages = std::max(mostPages, atlas.PageCount());
    }
    EXPECT_GT(mostPages, GlyphAtlas::MaxPages);  // the sizes overflowed the kept pages
    atlas.ReleaseOldPages();
    EXPECT_EQ(atlas.PageCount(), GlyphAtlas::MaxPages);
    EXPECT_EQ(renderer.LiveTextureCount() - texturesBefore, GlyphAtlas::MaxPages);
    // A glyph of a released page is made again, on a page still alive.
    const GlyphImage* again = atlas.Find(U'W', 40.0f, true);
    ASSERT_NE(again, nullptr);
    EXPECT_GT(again->sourcePixels.width, 10.0f);
    EXPECT_LE(atlas.PageCount(), GlyphAtlas::MaxPages + 1);
}

// The largest sizes make glyphs taller than a page: such a glyph gets a page of its own size
// instead of being left out, and the glyphs after it still go into pages they fit in.
TEST(GlyphAtlasTest, AGlyphLargerThanAPageGetsAPageOfItsOwn) {
    const TtfFontMetrics metrics;
    HeadlessRenderer renderer;
    GlyphAtlas atlas(renderer, metrics);
    const auto insidePage = [&renderer](const GlyphImage* glyph) {
        const auto [width, height] = renderer.TextureSize(glyph->texture);
        const Rect r = glyph->sourcePixels;
        return r.x >= 0 && r.y >= 0 && r.x + r.width + GlyphAtlas::Padding <= width &&
               r.y + r.height + GlyphAtlas::Padding <= height;
    };
    const GlyphImage* small = atlas.Find(U'A', 24, false);
    // A J with a circumflex: its ink reaches from above the capitals to below the baseline.
    const GlyphImage* huge =
        atlas.Find(U'\u0134', static_cast<float>(GlyphAtlas::MaxPixelSize), true);
    const GlyphImage* after = atlas.Find(U'B', 40, false);
    for (const GlyphImage* glyph : {small, huge, after}) {
        ASSERT_NE(glyph, nullptr);
        EXPECT_TRUE(insidePage(glyph));
    }
    EXPECT_GT(huge->sourcePixels.height, static_cast<float>(GlyphAtlas::PageSize));
    EXPECT_NE(huge->texture, small->texture);
    // Sizes past the largest are made at the largest.
    EXPECT_EQ(atlas.Find(U'\u0134', 4.0f * GlyphAtlas::MaxPixelSize, true), huge);
}

TEST(GlyphAtlasTest, RasterizesEachGlyphOnceAtItsPixelSizeIntoSharedPages) {
    const TtfFontMetrics metrics;
    HeadlessRenderer renderer;
    GlyphAtlas atlas(renderer, metrics);
    const GlyphImage* a24 = atlas.Find(U'A', 24, false);
    ASSERT_NE(a24, nullptr);
    EXPECT_TRUE(a24->texture.IsValid());
    EXPECT_GT(a24->sourcePixels.width, 5.0f);
    // The bitmap holds the ink only: a capital stands on the baseline and is shorter than the
    // line.
    EXPECT_LT(a24->sourcePixels.height, 24.0f);
    EXPECT_GT(a24->ascentPixels, 12.0f);
    EXPECT_NEAR(a24->ascentPixels, a24->sourcePixels.height, 1.0f);
    EXPECT_EQ(atlas.Find(U'A', 24, false), a24);  // cached, not rasterized again
    const GlyphImage* a48 = atlas.Find(U'A', 48, false);
    ASSERT_NE(a48, nullptr);
    EXPECT_GT(a48->sourcePixels.height, 1.8f * a24->sourcePixels.height);
    const GlyphImage* bold = atlas.Find(U'A', 24, true);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(bold, a24);
    EXPECT_EQ(atlas.Find(U' ', 24, false), nullptr);  // nothing to draw
    EXPECT_EQ(atlas.GlyphCount(), 3);
    EXPECT_EQ(atlas.PageCount(), 1);
    EXPECT_EQ(a24->texture, a48->texture);
    // Glyphs of one page never overlap.
    const Rect x = a24->sourcePixels;
    const Rect y = a48->sourcePixels;
    EXPECT_TRUE(x.x + x.width <= y.x || y.x + y.width <= x.x || x.y + x.height <= y.y ||
                y.y + y.height <= x.y);
}

// The atlas keeps only a glyph's ink, not the transparent room SDL_ttf makes around it; drawn
// at its pen and baseline, the kept part must cover exactly the pixels the whole bitmap covers.
TEST(GlyphAtlasTest, AGlyphCutToItsInkDrawsAsTheWholeBitmap) {
    const TtfFontMetrics metrics;
    OffscreenBackend backend(1080, 1920);  // one canvas unit per pixel
    Renderer& renderer = backend.GetRenderer();
    GlyphAtlas atlas(renderer, metrics);
    constexpr float pixelSize = 47.25f;
    constexpr int points = 18;  // the atlas' own sizing: 18 points at four dots per quarter pixel
    TTF_Font* font = metrics.OpenFace(false, points, static_cast<unsigned int>(pixelSize * 4.0f));
    ASSERT_NE(font, nullptr);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    constexpr int pen = 200;       // pixels from the left
    constexpr int baseline = 300;  // pixels from the top
    const auto frame = [&](TextureId texture, const Rect& source, float left, float top) {
        renderer.BeginFrame(Color::Black());
        renderer.DrawTexture(
            texture,
            Quad::FromRect({left, 1920.0f - top - source.height, source.width, source.height}),
            Color::White(), &source);
        renderer.EndFrame();
        std::vector<Color> pixels;
        for (int y = baseline - 80; y < baseline + 40; ++y) {
            for (int x = pen - 40; x < pen + 80; ++x) {
                pixels.push_back(backend.PixelAt(x, y));
            }
        }
        return pixels;
    };
    for (const char32_t letter : std::u32string_view(U"Agj,W")) {
        const GlyphImage* glyph = atlas.Find(letter, pixelSize, false);
        ASSERT_NE(glyph, nullptr);
        EXPECT_LT(glyph->sourcePixels.height, static_cast<float>(TTF_FontHeight(font)));
        const std::vector<Color> cut =
            frame(glyph->texture, glyph->sourcePixels, pen - glyph->originPixels,
                  baseline - glyph->ascentPixels);

        int minX = 0;
        TTF_GlyphMetrics32(font, letter, &minX, nullptr, nullptr, nullptr, nullptr);
        SDL_Surface* whole = TTF_RenderGlyph32_Blended(font, letter, SDL_Color{255, 255, 255, 255});
        ASSERT_NE(whole, nullptr);
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(whole->w * whole->h * 4));
        ASSERT_EQ(
            SDL_ConvertPixels(whole->w, whole->h, whole->format->format, whole->pixels,
                              whole->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(), whole->w * 4),
            0);
        const TextureId texture = renderer.CreateTexture(whole->w, whole->h, rgba.data());
        const Rect all{0, 0, static_cast<float>(whole->w), static_cast<float>(whole->h)};
        SDL_FreeSurface(whole);
        const std::vector<Color> reference =
            frame(texture, all, static_cast<float>(pen - std::max(0, -minX)),
                  static_cast<float>(baseline - TTF_FontAscent(font)));
        renderer.DestroyTexture(texture);

        ASSERT_EQ(cut.size(), reference.size());
        int differing = 0;
        int inked = 0;
        for (std::size_t i = 0; i < cut.size(); ++i) {
            differing += cut[i] == reference[i] ? 0 : 1;
            inked += reference[i].r > 0.5f ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "glyph U+" << std::hex << static_cast<int>(letter);
        EXPECT_GT(inked, 20);  // the glyph was there to compare
    }
    TTF_CloseFont(font);
}

}  // namespace
}  // namespace Engine
