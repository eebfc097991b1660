#include "engine/backends/offscreen/offscreen_backend.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/backends/sdl/pixel_blender.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "support/temp_data_dir.h"

namespace Engine {
namespace {

bool Near(Color a, Color b) {
    const float tolerance = 2.5f / 255.0f;
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST(OffscreenBackendTest, WritesAPngOfTheDrawablesSizeWithThePixelsDrawn) {
    TestSupport::TempDataDir dir;
    OffscreenBackend backend(540, 960);
    Renderer& renderer = backend.GetRenderer();
    const Color background = Color::FromRgba8(250, 240, 225);
    const Color red = Color::FromRgba8(220, 40, 30);
    renderer.BeginFrame(background);
    // Canvas (0, 0)-(200, 200) is the bottom-left corner: pixels (0, 860)-(100, 960).
    renderer.FillRect({0, 0, 200, 200}, red);
    renderer.FillRoundedRect({540, 960, 400, 400}, 60, red);
    renderer.EndFrame();
    backend.Present();

    EXPECT_TRUE(Near(backend.PixelAt(50, 910), red));
    EXPECT_TRUE(Near(backend.PixelAt(50, 800), background));
    // The rounded rectangle spans pixels 270..470 x 280..480; its corner is cut away.
    EXPECT_TRUE(Near(backend.PixelAt(370, 380), red));
    EXPECT_TRUE(Near(backend.PixelAt(271, 281), background));
    EXPECT_TRUE(Near(backend.PixelAt(271, 380), red));

    const std::filesystem::path file = dir.Path() / "frame.png";
    ASSERT_TRUE(backend.SaveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 540);
    EXPECT_EQ(loaded->h, 960);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::uint8_t* redPixel = pixels + 910 * rgba->pitch + 50 * 4;
    EXPECT_EQ(redPixel[0], 220);
    EXPECT_EQ(redPixel[1], 40);
    EXPECT_EQ(redPixel[2], 30);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
}

TEST(OffscreenBackendTest, LetterboxBarsStayUntouchedAndClipsHoldInside) {
    OffscreenBackend backend(1000, 960);
    Renderer& renderer = backend.GetRenderer();
    const Color background = Color::FromRgba8(200, 200, 200);
    const Color blue = Color::FromRgba8(20, 60, 200);
    renderer.BeginFrame(background);
    // A rectangle wider than the canvas is cut at the canvas edge, not drawn into the bars.
    renderer.FillRect({-500, 0, 2000, 100}, blue);
    renderer.PushClip({0, 1000, 100, 100});
    renderer.FillRect({0, 1000, 1080, 920}, blue);
    renderer.PopClip();
    renderer.EndFrame();

    EXPECT_TRUE(Near(backend.PixelAt(100, 950),
                     Color{0.8f * 200 / 255, 0.8f * 200 / 255, 0.8f * 200 / 255, 1}));
    EXPECT_TRUE(Near(backend.PixelAt(240, 950), blue));
    // Inside the clip (canvas x < 100, y 1000..1100) and outside it.
    EXPECT_TRUE(Near(backend.PixelAt(250, 440), blue));
    EXPECT_TRUE(Near(backend.PixelAt(400, 440), background));
}

TEST(OffscreenBackendTest, TexturesAreTintedAndSubRectanglesUpdated) {
    OffscreenBackend backend(540, 960);
    Renderer& renderer = backend.GetRenderer();
    std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    const TextureId texture = renderer.CreateTexture(4, 4, white.data());
    ASSERT_TRUE(texture.IsValid());
    std::vector<std::uint8_t> green = {0, 255, 0, 255, 0, 255, 0, 255,
                                       0, 255, 0, 255, 0, 255, 0, 255};
    EXPECT_TRUE(renderer.UpdateTexture(texture, 2, 0, 2, 2, green.data()));
    EXPECT_FALSE(renderer.UpdateTexture(texture, 3, 3, 2, 2, green.data()));
    EXPECT_FALSE(renderer.UpdateTexture(TextureId{999}, 0, 0, 1, 1, green.data()));

    renderer.BeginFrame(Color::Black());
    // Drawn 1:1 at pixels (0, 0)-(4, 4): canvas (0, 1912)-(8, 1920).
    renderer.DrawTexture(texture, Quad::FromRect({0, 1912, 8, 8}), Color::FromRgba8(255, 0, 0));
    const TexturedQuad batch[] = {
        {Quad::FromRect({100, 1912, 8, 8}), {0, 0, 4, 4}, Color::White()}};
    renderer.DrawTexturedQuads(texture, batch);
    renderer.EndFrame();
    EXPECT_TRUE(Near(backend.PixelAt(0, 3), Color::FromRgba8(255, 0, 0)));  // white tinted red
    EXPECT_TRUE(Near(backend.PixelAt(3, 0), Color::Black()));               // green tinted red
    EXPECT_TRUE(Near(backend.PixelAt(53, 0), Color::FromRgba8(0, 255, 0)));
    EXPECT_TRUE(Near(backend.PixelAt(50, 3), Color::White()));
    renderer.DestroyTexture(texture);
}

TEST(OffscreenBackendTest, APictureAPixelOffItsSizeIsCopiedAtItsOwnSizeCentred) {
    OffscreenBackend backend(540, 960);  // two canvas units a pixel
    Renderer& renderer = backend.GetRenderer();
    // Four pixels wide: a red column, then three white ones.
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
    for (int row = 0; row < 4; ++row) {
        pixels[static_cast<std::size_t>(row * 16 + 1)] = 0;
        pixels[static_cast<std::size_t>(row * 16 + 2)] = 0;
    }
    const TextureId texture = renderer.CreateTexture(4, 4, pixels.data());
    const Color red = Color::FromRgba8(255, 0, 0);
    renderer.BeginFrame(Color::Black());
    // Pixels 100.5 to 105.5 across: five wide for a picture of four, so it sits at 101..104
    // unstretched, its columns unmixed.
    renderer.DrawTexture(texture, Quad::FromRect({201, 1912, 10, 8}), Color::White());
    // Two pixels too wide (200..206) is a stretch over all six.
    renderer.DrawTexture(texture, Quad::FromRect({400, 1912, 12, 8}), Color::White());
    renderer.EndFrame();
    EXPECT_TRUE(Near(backend.PixelAt(100, 2), Color::Black()));
    EXPECT_TRUE(Near(backend.PixelAt(101, 2), red));
    for (const int x : {102, 103, 104}) {
        EXPECT_TRUE(Near(backend.PixelAt(x, 2), Color::White())) << x;
    }
    EXPECT_TRUE(Near(backend.PixelAt(105, 2), Color::Black()));
    EXPECT_FALSE(Near(backend.PixelAt(200, 2), Color::Black()));
    EXPECT_FALSE(Near(backend.PixelAt(205, 2), Color::Black()));
    renderer.DestroyTexture(texture);
}

TEST(OffscreenBackendTest, RepeatedShapesLookTheSameAsTheFirstDrawing) {
    // The first drawing of a shape is made in pieces; later ones come from a whole-shape
    // texture. Both must give the same pixels, opaque or translucent, crisp or soft.
    OffscreenBackend backend(540, 960);
    Renderer& renderer = backend.GetRenderer();
    const auto frame = [&] {
        renderer.BeginFrame(Color::FromRgba8(250, 243, 232));
        renderer.FillSoftRoundedRect({100, 100, 300, 200}, 40, 48, Color{0.2f, 0.1f, 0.0f, 0.3f},
                                     nullptr);
        renderer.FillRoundedRect({100, 120, 300, 200}, 40, Color::FromRgba8(224, 122, 58));
        renderer.FillRoundedRect({600, 120, 200, 120}, 60, Color{0.1f, 0.5f, 0.9f, 0.6f});
        renderer.EndFrame();
        std::vector<Color> pixels;
        for (int y = 780; y < 920; ++y) {
            for (int x = 20; x < 420; ++x) {
                pixels.push_back(backend.PixelAt(x, y));
            }
        }
        return pixels;
    };
    const std::vector<Color> first = frame();
    const std::vector<Color> second = frame();
    const std::vector<Color> third = frame();
    ASSERT_EQ(first.size(), second.size());
    int differing = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        differing += Near(first[i], second[i]) && Near(second[i], third[i]) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0);
    // And something was drawn there: the orange middle and the fading shadow.
    EXPECT_TRUE(Near(backend.PixelAt(100, 860), Color::FromRgba8(224, 122, 58)));
}

// Tiles scaled together make a new size of one shape every frame, drawn several times in it;
// the whole-shape textures they leave behind stay within the cache's limit at a phone's full
// resolution, and the tiles are still drawn whole.
TEST(OffscreenBackendTest, ShapesOfAnAnimatedSizeStayWithinTheShapeCacheLimit) {
    OffscreenBackend backend(1080, 1920);
    auto& renderer = static_cast<SdlRenderer&>(backend.GetRenderer());
    const Color tile = Color::FromRgba8(224, 122, 58);
    float side = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        renderer.BeginFrame(Color::FromRgba8(250, 243, 232));
        side = 100.0f + static_cast<float>(frame);
        for (int column = 0; column < 4; ++column) {
            renderer.FillRoundedRect({20.0f + 260.0f * static_cast<float>(column), 800, side, side},
                                     side * 0.5f, tile);
        }
        renderer.EndFrame();
        ASSERT_LE(renderer.ShapeCacheBytes(), SdlRenderer::MaxShapeBytes) << "frame " << frame;
    }
    EXPECT_GT(renderer.ShapeCacheBytes(), 0u);
    for (int column = 0; column < 4; ++column) {
        // The centre of each tile, in pixels from the top.
        const int x = static_cast<int>(20.0f + 260.0f * static_cast<float>(column) + side * 0.5f);
        const int y = static_cast<int>(1920.0f - 800.0f - side * 0.5f);
        EXPECT_TRUE(Near(backend.PixelAt(x, y), tile)) << "tile " << column;
    }
}

TEST(OffscreenBackendTest, AShadowUnderItsOpaqueCardLooksTheSameWithItsMiddleLeftOut) {
    // The cover only saves work: the frame with it must be the frame without it, for shadows
    // drawn whole or from cached textures, small or large, under clips, and over a shadow
    // already drawn, at both sizes of the window.
    struct Card {
        Rect rect;
        float radius;
        float lift;
    };
    const Card cards[] = {{{100, 1200, 132, 132}, 26, 8},
                          {{60, 300, 960, 330}, 36, 12},
                          {{300, 1250, 230, 116}, 58, 8},
                          {{700, 900, 48, 48}, 24, 4}};
    // Two frames each, on a renderer of its own: a shape's first drawing is made in pieces and
    // later ones from a cached texture, and each must match its counterpart.
    const auto frames = [&](int width, int height, bool covered) {
        OffscreenBackend backend(width, height);
        Renderer& renderer = backend.GetRenderer();
        std::vector<std::vector<std::uint32_t>> drawn;
        for (int round = 0; round < 2; ++round) {
            renderer.BeginFrame(Color::FromRgba8(250, 243, 232));
            renderer.PushClip({0, 0, 1080, 1700});
            for (const Card& card : cards) {
                const Rect shadow{card.rect.x, card.rect.y - card.lift * 0.8f, card.rect.width,
                                  card.rect.height};
                const OpaqueCover cover{card.rect, card.radius};
                renderer.FillSoftRoundedRect(shadow, card.radius, card.lift * 3.0f,
                                             Color{0.24f, 0.16f, 0.1f, 0.16f},
                                             covered ? &cover : nullptr);
                renderer.FillRoundedRect(card.rect, card.radius, Color::White());
            }
            renderer.PopClip();
            renderer.EndFrame();
            std::vector<std::uint32_t> pixels;
            for (int y = 0; y < backend.Height(); ++y) {
                for (int x = 0; x < backend.Width(); ++x) {
                    const Color c = backend.PixelAt(x, y);
                    pixels.push_back((static_cast<std::uint32_t>(std::lround(c.r * 255)) << 16) |
                                     (static_cast<std::uint32_t>(std::lround(c.g * 255)) << 8) |
                                     static_cast<std::uint32_t>(std::lround(c.b * 255)));
                }
            }
            drawn.push_back(std::move(pixels));
        }
        return drawn;
    };
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        const auto whole = frames(width, height, false);
        const auto ring = frames(width, height, true);
        for (std::size_t round = 0; round < whole.size(); ++round) {
            ASSERT_EQ(whole[round].size(), ring[round].size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < whole[round].size(); ++i) {
                differing += whole[round][i] != ring[round][i] ? 1 : 0;
            }
            EXPECT_EQ(differing, 0u) << width << "x" << height << ", frame " << round;
        }
    }
}

// Opaque fills across the whole width are written only when something draws on their rows.
// Overlapping bands, a translucent band over them, a picture blended over some of their rows
// and a clipped fill must still give the very frame that drawing each straight away gives,
// which is computed here with the same blending rules, step by step.
TEST(OffscreenBackendTest, FillsPutOffUntilDrawnOverGiveTheSameFrame) {
    constexpr int width = 540;
    constexpr int height = 960;  // half a canvas unit a pixel, y down
    OffscreenBackend backend(width, height);
    Renderer& renderer = backend.GetRenderer();
    // The canvas rectangle of pixel rows [top, bottom) and columns [left, right).
    const auto part = [](int top, int bottom, int left, int right) {
        return Rect{static_cast<float>(left * 2), static_cast<float>((height - bottom) * 2),
                    static_cast<float>((right - left) * 2), static_cast<float>((bottom - top) * 2)};
    };
    const auto rows = [&part](int top, int bottom) { return part(top, bottom, 0, width); };
    const auto argb = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return 0xff000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    };
    constexpr int pictureWidth = 100;
    constexpr int pictureHeight = 40;
    std::vector<std::uint32_t> texels(pictureWidth * pictureHeight);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        texels[i] = static_cast<std::uint32_t>(i * 2654435761u);  // every kind of alpha
    }
    const TextureId picture = renderer.CreateTexture(
        pictureWidth, pictureHeight, reinterpret_cast<const std::uint8_t*>(texels.data()));

    for (int frame = 0; frame < 2; ++frame) {
        renderer.BeginFrame(Color::FromRgba8(10, 20, 30));
        renderer.FillRect(rows(0, 300), Color::FromRgba8(200, 100, 50));
        renderer.FillRect(rows(250, 500), Color::FromRgba8(40, 160, 90));
        // The picture at its own size over rows 280 to 320, from column 60.
        renderer.DrawTexture(picture, Quad::FromRect(part(280, 320, 60, 60 + pictureWidth)),
                             {1, 1, 1, 1});
        // Full width over rows the picture has already drawn on.
        renderer.FillRect(rows(300, 310), Color::FromRgba8(250, 240, 10));
        renderer.PushClip(rows(600, 800));
        renderer.FillRect(rows(550, 900), Color::FromRgba8(5, 250, 5));
        renderer.PopClip();
        renderer.FillRect(rows(450, 700), {1.0f, 1.0f, 1.0f, 0.5f});
        renderer.FillRect(rows(880, 960), Color::FromRgba8(90, 90, 200));
        renderer.EndFrame();
    }

    std::vector<std::uint32_t> expected(width * height, argb(10, 20, 30));
    const auto fill = [&](int top, int bottom, std::uint32_t pixel) {
        std::fill(expected.begin() + top * width, expected.begin() + bottom * width, pixel);
    };
    fill(0, 300, argb(200, 100, 50));
    fill(250, 500, argb(40, 160, 90));
    for (int y = 0; y < pictureHeight; ++y) {
        PixelBlender::BlendUnmodulated(texels.data() + y * pictureWidth,
                                       expected.data() + (280 + y) * width + 60, pictureWidth);
    }
    fill(300, 310, argb(250, 240, 10));
    fill(600, 800, argb(5, 250, 5));
    PixelBlender::BlendFill({255, 255, 255, 128}, expected.data() + 450 * width, 250 * width);
    fill(880, 960, argb(90, 90, 200));
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t e = expected[static_cast<std::size_t>(y * width + x)];
            const Color want = Color::FromRgba8(static_cast<std::uint8_t>(e >> 16),
                                                static_cast<std::uint8_t>(e >> 8),
                                                static_cast<std::uint8_t>(e), 255);
            const Color got = backend.PixelAt(x, y);
            if (!(got.r == want.r && got.g == want.g && got.b == want.b)) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
    renderer.DestroyTexture(picture);
}

// Every kind of drawing over rows whose full-width fill is still put off: a shadow, rounded
// shapes, turned and scaled pictures, a turned fill, clipped or not. The frame must be the one
// drawn when the same bands come as two halves each, which are drawn straight away.
TEST(OffscreenBackendTest, EveryDrawingOverPutOffRowsGivesTheFrameDrawnStraightAway) {
    OffscreenBackend backend(540, 960);
    Renderer& renderer = backend.GetRenderer();
    std::vector<std::uint8_t> rgba(16 * 16 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = static_cast<std::uint8_t>(i * 37 + (i % 4 == 3 ? 128 : 0));
    }
    const TextureId picture = renderer.CreateTexture(16, 16, rgba.data());
    // An opaque picture replaces the pixels it is copied over at its own size.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 255;
    }
    const TextureId opaque = renderer.CreateTexture(16, 16, rgba.data());
    const auto band = [&](float bottom, float height, Color color, bool halves) {
        if (halves) {
            renderer.FillRect({0, bottom, 540, height}, color);
            renderer.FillRect({540, bottom, 540, height}, color);
        } else {
            renderer.FillRect({0, bottom, 1080, height}, color);
        }
    };
    // A first frame fills the renderer's caches (a shape drawn again comes from its cached
    // texture, which can round an edge a level apart from the first drawing).
    std::vector<std::vector<Color>> frames;
    for (const bool halves : {true, false, true}) {
        renderer.BeginFrame(Color::FromRgba8(30, 30, 30));
        band(0, 1920, Color::FromRgba8(240, 230, 210), halves);
        band(1200, 400, Color::FromRgba8(120, 80, 200), halves);
        renderer.FillSoftRoundedRect({100, 1300, 600, 300}, 40, 30, {0, 0, 0, 0.3f}, nullptr);
        renderer.FillRoundedRect({120, 1320, 560, 260}, 36, Color::FromRgba8(255, 255, 255));
        renderer.FillRoundedRect({700, 200, 200, 120}, 20, {1.0f, 0.4f, 0.1f, 0.6f});
        renderer.FillQuad({{500, 900}, {420, 1000}, {520, 1080}, {600, 980}}, {0, 0.5f, 1, 0.7f});
        renderer.DrawTexture(picture, {{800, 600}, {720, 700}, {820, 780}, {900, 680}},
                             {1, 1, 1, 1});
        renderer.DrawTexture(picture, Quad::FromRect({50, 500, 130, 90}), {1, 1, 1, 0.8f});
        renderer.PushClip({0, 1000, 1080, 150});
        renderer.FillRoundedRect({300, 950, 400, 300}, 50, Color::FromRgba8(10, 160, 60));
        renderer.PopClip();
        // Two pixels of canvas to one of the window: the picture at its own size, in the band,
        // with a translucent fill half over it and half over the band's put-off pixels.
        renderer.DrawTexture(opaque, Quad::FromRect({800, 1400, 32, 32}), Color::White());
        renderer.FillRect({780, 1410, 200, 12}, {0.2f, 0.9f, 0.3f, 0.5f});
        renderer.EndFrame();
        std::vector<Color> pixels;
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 540; ++x) {
                pixels.push_back(backend.PixelAt(x, y));
            }
        }
        frames.push_back(std::move(pixels));
    }
    int differing = 0;
    for (std::size_t i = 0; i < frames[1].size(); ++i) {
        const Color a = frames[1][i];
        const Color b = frames[2][i];
        differing += a.r != b.r || a.g != b.g || a.b != b.b;
    }
    EXPECT_EQ(differing, 0);
    renderer.DestroyTexture(picture);
    renderer.DestroyTexture(opaque);
}

}  // namespace
}  // namespace Engine
