#include "engine/backends/sdl/quad_rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/backends/offscreen/offscreen_backend.h"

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

}  // namespace
}  // namespace Engine
