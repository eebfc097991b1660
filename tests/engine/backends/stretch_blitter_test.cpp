#include "engine/backends/sdl/stretch_blitter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Engine {
namespace {

// A smooth picture with a transparent margin (RGBA32), like a rasterized icon.
std::vector<std::uint32_t> Picture(int width, int height) {
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto r = static_cast<std::uint32_t>(x * 255 / (width - 1));
            const auto g = static_cast<std::uint32_t>(y * 255 / (height - 1));
            const auto b = static_cast<std::uint32_t>((x * y) % 256);
            const bool margin = x < 3 || y < 2 || x >= width - 3 || y >= height - 2;
            const std::uint32_t a = margin ? 0 : (x + y) % 5 == 0 ? 128 : 255;
            texels[static_cast<std::size_t>(y * width + x)] = r | (g << 8) | (b << 16) | (a << 24);
        }
    }
    return texels;
}

// The blitter and SDL's software renderer in linear scale mode, scaling the same picture up
// and down over the same background: they must agree to within rounding, which a sample taken
// half a pixel off, a mirrored axis or a wrong edge would not.
TEST(StretchBlitterTest, ScalesAsSdlsLinearModeDoes) {
    struct Case {
        int textureWidth, textureHeight, x, y, width, height;
    };
    const Case cases[] = {{37, 23, 5, 4, 53, 31}, {64, 40, 2, 9, 45, 29}, {20, 20, 0, 0, 21, 19}};
    constexpr int surfaceWidth = 80;
    constexpr int surfaceHeight = 50;
    for (const Case& c : cases) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, surfaceWidth, surfaceHeight, 32,
                                                              SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        const std::vector<std::uint32_t> texels = Picture(c.textureWidth, c.textureHeight);
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              c.textureWidth, c.textureHeight);
        SDL_UpdateTexture(texture, nullptr, texels.data(), c.textureWidth * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
        std::vector<std::uint32_t> background(surfaceWidth * surfaceHeight);
        for (std::size_t i = 0; i < background.size(); ++i) {
            background[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
        }
        std::copy(background.begin(), background.end(), pixels);
        const SDL_Rect place{c.x, c.y, c.width, c.height};
        SDL_RenderCopy(renderer, texture, nullptr, &place);
        const std::vector<std::uint32_t> expected(pixels, pixels + background.size());

        std::copy(background.begin(), background.end(), pixels);
        StretchBlitter blitter;
        blitter.Draw({texels.data(), c.textureWidth, 0, 0, c.textureWidth, c.textureHeight},
                     {c.x, c.y, c.width, c.height}, {},
                     {pixels, surfaceWidth, 0, 0, surfaceWidth, surfaceHeight});
        int worst = 0;
        for (std::size_t i = 0; i < background.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = static_cast<int>((expected[i] >> shift) & 255);
                const int b = static_cast<int>((pixels[i] >> shift) & 255);
                worst = std::max(worst, std::abs(a - b));
            }
        }
        // SDL weighs in its own fixed point: a few levels of rounding apart, where half a
        // pixel off is a hundred and more.
        EXPECT_LE(worst, 6) << c.textureWidth << "x" << c.textureHeight << " onto " << c.width
                            << "x" << c.height;
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
}

TEST(StretchBlitterTest, ReadsOnlyItsRectangleAndDrawsOnlyInsideTheClip) {
    // A white picture of 4 x 3 texels inside a rim that must never bleed in.
    constexpr int width = 6;
    constexpr int height = 5;
    std::vector<std::uint32_t> texels(width * height, 0xffff00ffu);
    for (int y = 1; y < 4; ++y) {
        for (int x = 1; x < 5; ++x) {
            texels[static_cast<std::size_t>(y * width + x)] = 0xffffffffu;
        }
    }
    constexpr int size = 40;
    std::vector<std::uint32_t> pixels(size * size, 0xff000000u);
    StretchBlitter blitter;
    blitter.Draw({texels.data(), width, 1, 1, 4, 3}, {2, 3, 33, 29}, {},
                 {pixels.data(), size, 5, 0, 30, 25});
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool drawn = x >= 5 && x < 30 && y >= 3 && y < 25;
            ASSERT_EQ(pixels[static_cast<std::size_t>(y * size + x)],
                      drawn ? 0xffffffffu : 0xff000000u)
                << x << "," << y;
        }
    }
}

// Rows filtered four texels at a time must give the pixels filtered one at a time: every
// width of a row, from 1 to past two blocks and a tail, scaled up and down, from a source
// rectangle inside a larger picture and under a clip that cuts the row at odd places.
TEST(StretchBlitterTest, FilteringFourTexelsAtATimeGivesThePixelsOfOneAtATime) {
    const std::vector<std::uint32_t> texels = Picture(29, 17);
    constexpr int size = 64;
    std::vector<std::uint32_t> background(size * size);
    for (std::size_t i = 0; i < background.size(); ++i) {
        background[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    const auto draw = [&](bool vectors, int sourceWidth, int width, int clipLeft) {
        StretchBlitter::AllowVectors(vectors);
        std::vector<std::uint32_t> pixels = background;
        StretchBlitter blitter;
        blitter.Draw({texels.data(), 29, 2, 1, sourceWidth, 13}, {3, 2, width, 23},
                     {250, 200, 180, 230}, {pixels.data(), size, clipLeft, 0, size - 1, size});
        StretchBlitter::AllowVectors(true);
        return pixels;
    };
    for (const int sourceWidth : {1, 5, 25}) {
        for (int width = 1; width <= 60; ++width) {
            for (const int clipLeft : {0, 6}) {
                ASSERT_EQ(draw(true, sourceWidth, width, clipLeft),
                          draw(false, sourceWidth, width, clipLeft))
                    << sourceWidth << " texels onto " << width << ", clip from " << clipLeft;
            }
        }
    }
    // And the texels were drawn: the two ways agreeing on an untouched surface proves nothing.
    EXPECT_NE(draw(true, 25, 40, 0), background);
}

}  // namespace
}  // namespace Engine
