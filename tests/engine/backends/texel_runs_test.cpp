#include "engine/backends/sdl/texel_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/backends/offscreen/offscreen_backend.h"

namespace Engine {
namespace {

// A picture like the scenery's: transparent gaps, long stretches of one translucent or opaque
// colour, and short noisy edges between them (RGBA32).
std::vector<std::uint32_t> SceneryLike(int width, int height) {
    std::mt19937 random(11);
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int band = (x + y / 3) % 97;
            std::uint32_t texel = 0;
            if (band < 30) {
                texel = (random() & 0x00ffffffu);  // transparent, whatever its colour
            } else if (band < 33 || (band >= 60 && band < 62)) {
                texel = random();  // an edge
            } else if (band < 60) {
                texel = 0x17ffffffu;  // a translucent white ray
            } else {
                texel = 0xff3a7bd5u;  // opaque ground
            }
            texels[static_cast<std::size_t>(y * width + x)] = texel;
        }
    }
    return texels;
}

TEST(TexelRunsTest, RunsCoverEveryVisibleTexelOnceAndUniformOnesRepeatTheirFirst) {
    constexpr int width = 300;
    constexpr int height = 40;
    const std::vector<std::uint32_t> texels = SceneryLike(width, height);
    const auto runs = TexelRuns::Of(texels.data(), width, width, height);
    ASSERT_NE(runs, nullptr);
    for (int y = 0; y < height; ++y) {
        std::vector<int> covered(width, 0);
        int previousEnd = 0;
        for (const TexelRuns::Run& run : runs->Row(y)) {
            ASSERT_GE(run.start, previousEnd) << "runs out of order in row " << y;
            previousEnd = run.start + run.length;
            ASSERT_LE(previousEnd, width);
            for (int x = run.start; x < run.start + run.length; ++x) {
                ++covered[static_cast<std::size_t>(x)];
                if (run.uniform) {
                    ASSERT_EQ(texels[static_cast<std::size_t>(y * width + x)],
                              texels[static_cast<std::size_t>(y * width + run.start)])
                        << x << "," << y;
                }
            }
        }
        for (int x = 0; x < width; ++x) {
            const bool visible = (texels[static_cast<std::size_t>(y * width + x)] >> 24) != 0;
            // A transparent texel may sit inside a mixed run; a visible one is never left out.
            ASSERT_TRUE(covered[static_cast<std::size_t>(x)] <= 1 &&
                        (!visible || covered[static_cast<std::size_t>(x)] == 1))
                << x << "," << y;
        }
    }
}

// A large picture copied again and again is copied through its runs from the second frame
// on: every frame must look exactly like the first, tinted or not, clipped or not.
TEST(TexelRunsTest, CopiesThroughRunsLookExactlyLikeTheFirstCopy) {
    constexpr int width = 540;
    constexpr int height = 300;  // past the size where runs are kept
    OffscreenBackend backend(540, 960);
    Renderer& renderer = backend.GetRenderer();
    const std::vector<std::uint32_t> texels = SceneryLike(width, height);
    // At 0.5 pixels a canvas unit the picture is 1080 x 600 canvas units at its own size.
    const Quad place = Quad::FromRect({0, 500, 1080, 600});
    const Color tints[] = {{1, 1, 1, 1}, {1, 0.5f, 0.25f, 0.6f}};
    for (const Color tint : tints) {
        for (const bool clipped : {false, true}) {
            // A new picture each time, so that its first copy is made without runs.
            const TextureId picture = renderer.CreateTexture(
                width, height, reinterpret_cast<const std::uint8_t*>(texels.data()));
            std::vector<std::vector<Color>> frames;
            for (int frame = 0; frame < 3; ++frame) {
                renderer.BeginFrame(Color::FromRgba8(20, 30, 40));
                // Something under the picture to blend with.
                renderer.FillRect({0, 700, 1080, 40}, Color::FromRgba8(200, 60, 10));
                renderer.FillRect({300, 500, 40, 600}, {0.1f, 0.9f, 0.3f, 0.7f});
                if (clipped) {
                    renderer.PushClip({123, 611, 501, 333});
                }
                renderer.DrawTexture(picture, place, tint);
                if (clipped) {
                    renderer.PopClip();
                }
                renderer.EndFrame();
                std::vector<Color> pixels;
                for (int y = 400; y < 720; ++y) {
                    for (int x = 0; x < 540; ++x) {
                        pixels.push_back(backend.PixelAt(x, y));
                    }
                }
                frames.push_back(std::move(pixels));
            }
            EXPECT_TRUE(frames[1] == frames[0]) << "tint alpha " << tint.a << " clip " << clipped;
            EXPECT_TRUE(frames[2] == frames[0]) << "tint alpha " << tint.a << " clip " << clipped;
            renderer.DestroyTexture(picture);
        }
    }
}

}  // namespace
}  // namespace Engine
