#include "engine/backends/sdl/quad_rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "engine/backends/offscreen/offscreen_backend.h"
#include "engine/backends/sdl/put_off_rows.h"

namespace Engine {
namespace {

constexpr std::uint32_t Black = 0xff000000u;  // ARGB8888

// A small black surface drawn on through the rasterizer, with a clip.
class QuadRasterizerTest : public ::testing::Test {
protected:
    static constexpr int Size = 64;

    QuadRasterizerTest() : _pixels(Size * Size, Black) {}

    PixelSurface Surface(int left = 0, int top = 0, int right = Size, int bottom = Size) {
        return {_pixels.data(), Size, left, top, right, bottom};
    }
    std::uint32_t At(int x, int y) const { return _pixels[static_cast<std::size_t>(y * Size + x)]; }

    // The square of side `side` around `centre`, turned by `degrees`, corners in the
    // rasterizer's order (bottom left, top left, top right, bottom right, y down).
    static void Turned(Vec2 centre, float side, float degrees, Vec2 (&corners)[4]) {
        const float angle = degrees * std::numbers::pi_v<float> / 180.0f;
        const Vec2 along{std::cos(angle) * side * 0.5f, std::sin(angle) * side * 0.5f};
        const Vec2 across{-along.y, along.x};
        const auto at = [&](float x, float y) {
            return Vec2{centre.x + along.x * x + across.x * y,
                        centre.y + along.y * x + across.y * y};
        };
        corners[0] = at(-1, 1);
        corners[1] = at(-1, -1);
        corners[2] = at(1, -1);
        corners[3] = at(1, 1);
    }

    // Which side of the line through a and b the point is on, scaled by the edge's length.
    static float Side(Vec2 a, Vec2 b, Vec2 p) {
        return ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) /
               std::hypot(b.x - a.x, b.y - a.y);
    }
    // How far a pixel centre is inside the convex polygon (negative outside), whichever way
    // its corners turn.
    static float Inside(const Vec2 (&corners)[4], int x, int y) {
        const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        float area = 0.0f;
        for (int i = 0; i < 4; ++i) {
            const Vec2 a = corners[i];
            const Vec2 b = corners[(i + 1) % 4];
            area += a.x * b.y - b.x * a.y;
        }
        const float turn = area >= 0 ? 1.0f : -1.0f;
        float least = 1e9f;
        for (int i = 0; i < 4; ++i) {
            least = std::min(least, turn * Side(corners[i], corners[(i + 1) % 4], p));
        }
        return least;
    }

    std::vector<std::uint32_t> _pixels;
    QuadRasterizer _rasterizer;
};

TEST_F(QuadRasterizerTest, TurnedQuadsCoverEveryPixelInsideOnceAndNothingOutside) {
    // Two translucent white squares side by side, turned, sharing an edge: a pixel blended
    // twice (by the two triangles of one quad, or by both quads) comes out brighter.
    const std::uint32_t white = 0xffffffffu;
    const TexelRect texel{&white, 1, 0, 0, 1, 1};
    const PixelTint half{255, 255, 255, 128};
    for (const float degrees : {0.0f, 17.0f, 45.0f, 90.0f, 133.0f, -30.0f}) {
        std::fill(_pixels.begin(), _pixels.end(), Black);
        const float angle = degrees * std::numbers::pi_v<float> / 180.0f;
        const Vec2 step{std::cos(angle) * 20.0f, std::sin(angle) * 20.0f};
        Vec2 first[4];
        Vec2 second[4];
        Turned({24.3f, 30.1f}, 20.0f, degrees, first);
        Turned({24.3f + step.x, 30.1f + step.y}, 20.0f, degrees, second);
        // The shared edge: the second square's left corners are the first's right ones.
        second[0] = first[3];
        second[1] = first[2];
        _rasterizer.Draw(first, texel, half, Surface());
        _rasterizer.Draw(second, texel, half, Surface());
        std::uint32_t once = 0;
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                const float inside = std::max(Inside(first, x, y), Inside(second, x, y));
                const std::uint32_t pixel = At(x, y);
                if (inside > 0.01f) {
                    ASSERT_NE(pixel, Black) << degrees << "° gap at " << x << "," << y;
                    once = once == 0 ? pixel : once;
                    ASSERT_EQ(pixel, once) << degrees << "° blended twice at " << x << "," << y;
                } else if (inside < -0.01f) {
                    ASSERT_EQ(pixel, Black) << degrees << "° outside at " << x << "," << y;
                } else {
                    ASSERT_TRUE(pixel == Black || pixel == once) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(QuadRasterizerTest, TexelsKeepTheirPlacesAndNoneOutsideTheRectangleIsRead) {
    // A 4 x 4 texture whose middle 2 x 2 is the picture: red, green over blue, white (RGBA32
    // bytes); its rim is a colour that must never show.
    constexpr std::uint32_t rim = 0xffff00ffu;
    constexpr std::uint32_t red = 0xff0000ffu;
    constexpr std::uint32_t green = 0xff00ff00u;
    constexpr std::uint32_t blue = 0xffff0000u;
    constexpr std::uint32_t white = 0xffffffffu;
    const std::uint32_t texels[16] = {rim, rim,  rim,   rim, rim, red, green, rim,
                                      rim, blue, white, rim, rim, rim, rim,   rim};
    const TexelRect picture{texels, 4, 1, 1, 2, 2};
    // Turned a quarter to the right: the picture's top left (red) is now at the top right,
    // its top right (green) at the bottom right.
    const Vec2 corners[4] = {{12, 12}, {52, 12}, {52, 52}, {12, 52}};
    _rasterizer.Draw(corners, picture, {}, Surface());
    EXPECT_EQ(At(44, 20), 0xffff0000u);  // red, ARGB8888
    EXPECT_EQ(At(44, 44), 0xff00ff00u);  // green
    EXPECT_EQ(At(20, 20), 0xff0000ffu);  // blue
    EXPECT_EQ(At(20, 44), 0xffffffffu);  // white
    // Sheared far past its texels, the quad still only ever shows the picture's four.
    const Vec2 sheared[4] = {{-30, 70}, {10, -20}, {90, 5}, {40, 80}};
    _rasterizer.Draw(sheared, picture, {}, Surface());
    for (const std::uint32_t pixel : _pixels) {
        ASSERT_TRUE(pixel == Black || pixel == 0xffff0000u || pixel == 0xff00ff00u ||
                    pixel == 0xff0000ffu || pixel == 0xffffffffu)
            << std::hex << pixel;
    }
}

// A solid quad (one white texel, tinted) is filled without reading texels per pixel; it
// blends to the same pixels as a picture of white texels drawn with the same tint.
TEST_F(QuadRasterizerTest, SolidQuadsBlendAsWhitePicturesWithTheirTint) {
    const std::uint32_t white = 0xffffffffu;
    const std::uint32_t whites[4] = {white, white, white, white};
    Vec2 corners[4];
    Turned({30.0f, 34.0f}, 40.0f, 25.0f, corners);
    for (const PixelTint tint : {PixelTint{255, 255, 255, 23}, PixelTint{200, 40, 90, 128},
                                 PixelTint{10, 220, 130, 255}}) {
        SCOPED_TRACE(testing::Message() << int{tint.r} << "," << int{tint.g} << "," << int{tint.b}
                                        << "," << int{tint.a});
        std::fill(_pixels.begin(), _pixels.end(), 0xff336699u);
        _rasterizer.Draw(corners, {whites, 2, 0, 0, 2, 2}, tint, Surface());
        const std::vector<std::uint32_t> pictured = _pixels;
        std::fill(_pixels.begin(), _pixels.end(), 0xff336699u);
        _rasterizer.Draw(corners, {&white, 1, 0, 0, 1, 1}, tint, Surface());
        EXPECT_EQ(_pixels, pictured);
        EXPECT_NE(std::count(_pixels.begin(), _pixels.end(), 0xff336699u), Size * Size);
    }
}

// Solid quads filled together, a row at a time, blend to exactly the pixels of drawing them
// one after another: overlapping ones in the order given (a translucent red over green is
// not green over red), long slivers a pixel or less wide (a ray's smoothed edge), with a clip
// and over rows whose clear colour is put off. Quads with no area, no opacity or corners out
// of reach are left out as Draw leaves them out.
TEST_F(QuadRasterizerTest, SolidQuadsFilledTogetherGiveThePixelsOfDrawingThemInTurn) {
    const std::uint32_t white = 0xffffffffu;
    std::vector<SolidCorners> quads;
    const auto turned = [&quads](Vec2 centre, float side, float degrees, PixelTint tint) {
        SolidCorners quad{{}, tint};
        Turned(centre, side, degrees, quad.corners);
        quads.push_back(quad);
    };
    turned({30.2f, 28.7f}, 30.0f, 20.0f, {255, 0, 0, 128});
    turned({36.0f, 34.3f}, 26.0f, -35.0f, {0, 255, 0, 140});
    turned({20.0f, 40.0f}, 18.0f, 60.0f, {30, 60, 250, 255});
    // Slivers from near a corner out past the surface, half a pixel and a pixel wide, one
    // over the other.
    quads.push_back(
        {{{3.0f, 2.0f}, {3.4f, 1.6f}, {90.4f, 70.6f}, {90.0f, 71.0f}}, {255, 255, 255, 23}});
    quads.push_back(
        {{{2.6f, 2.4f}, {3.4f, 1.6f}, {90.4f, 70.6f}, {89.6f, 71.4f}}, {255, 200, 0, 12}});
    quads.push_back({{{10, 10}, {20, 20}, {30, 30}, {10, 10}}, {255, 255, 255, 255}});  // a line
    quads.push_back({{{5, 5}, {5, 60}, {60, 60}, {60, 5}}, {255, 255, 255, 0}});        // clear
    quads.push_back({{{5, 5}, {5, 60}, {2e7f, 60}, {60, 5}}, {255, 255, 255, 255}});    // too far
    // A quad whose fourth corner is its first: a triangle, as a ray's tip is drawn.
    quads.push_back({{{32, 32}, {50, 8}, {58, 20}, {32, 32}}, {90, 10, 200, 77}});

    struct Case {
        const char* name;
        int left, top, right, bottom;
        bool putOff;
    };
    for (const Case& c :
         {Case{"whole surface", 0, 0, Size, Size, false}, Case{"clipped", 7, 11, 45, 50, false},
          Case{"put-off clear", 0, 0, Size, Size, true},
          Case{"clipped, put-off clear", 3, 20, 61, 40, true}}) {
        SCOPED_TRACE(c.name);
        const auto draw = [&](bool together) {
            std::fill(_pixels.begin(), _pixels.end(), 0xff224466u);
            PutOffRows putOff;
            putOff.Reset(Size, Size, 0xff806040u);
            PixelSurface surface = Surface(c.left, c.top, c.right, c.bottom);
            surface.putOff = c.putOff ? &putOff : nullptr;
            if (together) {
                _rasterizer.FillSolid(quads, surface);
            } else {
                for (const SolidCorners& quad : quads) {
                    _rasterizer.Draw(quad.corners, {&white, 1, 0, 0, 1, 1}, quad.tint, surface);
                }
            }
            if (c.putOff) {
                for (int y = 0; y < Size; ++y) {
                    putOff.Finish(_pixels.data() + y * Size, y);
                }
            }
            return _pixels;
        };
        const std::vector<std::uint32_t> inTurn = draw(false);
        EXPECT_EQ(draw(true), inTurn);
        // The case draws something, and the order of blending shows in it.
        const std::uint32_t untouched = c.putOff ? 0xff806040u : 0xff224466u;
        EXPECT_NE(std::count(inTurn.begin(), inTurn.end(), untouched), Size * Size);
        std::swap(quads[0], quads[1]);
        EXPECT_NE(draw(true), inTurn);
        std::swap(quads[0], quads[1]);
    }
}

TEST_F(QuadRasterizerTest, NothingIsDrawnOutsideTheClip) {
    const std::uint32_t white = 0xffffffffu;
    Vec2 corners[4];
    Turned({32, 32}, 80, 30, corners);  // larger than the surface
    _rasterizer.Draw(corners, {&white, 1, 0, 0, 1, 1}, {}, Surface(10, 20, 40, 30));
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const bool inClip = x >= 10 && x < 40 && y >= 20 && y < 30;
            ASSERT_EQ(At(x, y), inClip ? 0xffffffffu : Black) << x << "," << y;
        }
    }
}

// Through the offscreen renderer: a turned picture and a turned fill land where they are
// placed, in the canvas' orientation, with the picture's own colours.
TEST(OffscreenTurnedDrawingTest, TurnedPicturesAndFillsLandInPlace) {
    OffscreenBackend backend(540, 960);  // half a canvas unit per pixel
    Renderer& renderer = backend.GetRenderer();
    // Two texels side by side: red on the left, blue on the right (RGBA bytes).
    const std::uint8_t rgba[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    const TextureId texture = renderer.CreateTexture(2, 1, rgba);
    const Color background = Color::FromRgba8(0, 0, 0);
    renderer.BeginFrame(background);
    // A diamond around canvas (300, 1500): its left half red, its right half blue.
    const Quad diamond{{300, 1400}, {200, 1500}, {300, 1600}, {400, 1500}};
    renderer.DrawTexture(texture, diamond, {1, 1, 1, 1});
    // A turned green square around canvas (800, 400), drawn half transparent.
    const Quad square{{800, 300}, {700, 400}, {800, 500}, {900, 400}};
    renderer.FillQuad(square, {0, 1, 0, 0.5f});
    renderer.EndFrame();
    const auto is = [](Color pixel, float r, float g, float b) {
        return std::abs(pixel.r - r) < 0.02f && std::abs(pixel.g - g) < 0.02f &&
               std::abs(pixel.b - b) < 0.02f;
    };
    // Canvas (300, 1500) is pixel (150, 210); y runs down in pixels.
    EXPECT_TRUE(is(backend.PixelAt(125, 210), 1, 0, 0));
    EXPECT_TRUE(is(backend.PixelAt(175, 210), 0, 0, 1));
    EXPECT_TRUE(is(backend.PixelAt(105, 170), 0, 0, 0));  // outside the diamond's corner
    EXPECT_TRUE(is(backend.PixelAt(400, 760), 0, 0.5f, 0));
    EXPECT_TRUE(is(backend.PixelAt(360, 720), 0, 0, 0));
    renderer.DestroyTexture(texture);
}

// Through the offscreen renderer, a batch of solid quads, turned and upright, overlapping,
// comes out as the same quads filled one by one.
TEST(OffscreenTurnedDrawingTest, SolidQuadsInOneCallLookAsFilledOneByOne) {
    const std::vector<SolidQuad> quads = {
        {{{300, 300}, {100, 900}, {700, 1500}, {900, 700}}, {1, 0, 0, 0.5f}},
        {Quad::FromRect({200, 400, 500, 700}), {0, 0, 1, 0.6f}},
        {{{250, 200}, {260, 210}, {1000, 1800}, {990, 1790}}, {1, 1, 1, 0.3f}},
        {{{500, 500}, {400, 1200}, {800, 1000}, {500, 500}}, {0, 1, 0, 0.4f}}};
    const auto draw = [&quads](bool together) {
        OffscreenBackend backend(108, 192);
        Renderer& renderer = backend.GetRenderer();
        renderer.BeginFrame(Color::FromRgba8(20, 40, 60));
        if (together) {
            renderer.FillQuads(quads);
        } else {
            for (const SolidQuad& piece : quads) {
                renderer.FillQuad(piece.quad, piece.color);
            }
        }
        renderer.EndFrame();
        std::vector<Color> pixels;
        for (int y = 0; y < backend.Height(); ++y) {
            for (int x = 0; x < backend.Width(); ++x) {
                pixels.push_back(backend.PixelAt(x, y));
            }
        }
        return pixels;
    };
    const std::vector<Color> oneByOne = draw(false);
    const std::vector<Color> together = draw(true);
    ASSERT_EQ(together.size(), oneByOne.size());
    for (std::size_t i = 0; i < together.size(); ++i) {
        ASSERT_TRUE(together[i] == oneByOne[i]) << "pixel " << i % 108 << "," << i / 108;
    }
    // The blue rectangle lies over the red quad where they meet, not under it.
    const Color meeting = oneByOne[static_cast<std::size_t>(192 - 60) * 108 + 40];
    EXPECT_GT(meeting.b, meeting.r);
    EXPECT_GT(meeting.r, 0.1f);
}

}  // namespace
}  // namespace Engine
