#include "engine/render/surface_pixels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace Engine {
namespace {

// A 3 x 2 surface of the format with one known colour per pixel.
SDL_Surface* Painted(Uint32 format) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, format);
    for (int i = 0; i < 6; ++i) {
        const SDL_Rect pixel{i % 3, i / 3, 1, 1};
        SDL_FillRect(surface, &pixel,
                     SDL_MapRGBA(surface->format, static_cast<Uint8>(10 * i), 100,
                                 static_cast<Uint8>(200 + i), static_cast<Uint8>(50 + i)));
    }
    return surface;
}

// Pictures decoded in any format reach the texture as R, G, B, A bytes in rows of the width.
TEST(SurfacePixelsTest, PackedRgbaPixelsConvertAnyFormatPixelForPixel) {
    for (const Uint32 format : {Uint32{SDL_PIXELFORMAT_ARGB8888}, Uint32{SDL_PIXELFORMAT_BGRA32},
                                Uint32{SDL_PIXELFORMAT_RGBA32}}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        SDL_Surface* painted = Painted(format);
        const std::vector<std::uint8_t> packed = PackedRgbaPixels(painted);
        SDL_FreeSurface(painted);
        ASSERT_EQ(packed.size(), 3u * 2u * 4u);
        for (int i = 0; i < 6; ++i) {
            const std::array<std::uint8_t, 4> expected{static_cast<std::uint8_t>(10 * i), 100,
                                                       static_cast<std::uint8_t>(200 + i),
                                                       static_cast<std::uint8_t>(50 + i)};
            EXPECT_EQ(std::memcmp(packed.data() + 4 * i, expected.data(), 4), 0) << "pixel " << i;
        }
    }
    EXPECT_TRUE(PackedRgbaPixels(nullptr).empty());
}

// Rows of an RGBA surface that are longer than its width (padded for alignment) lose their
// padding: the copy follows the surface's row length, not its width.
TEST(SurfacePixelsTest, PackedRgbaPixelsLeaveOutTheRowPaddingOfAnRgbaSurface) {
    // 3 pixels a row, rows of 4 pixels' bytes; the padding is marked with 0xee.
    std::array<std::uint8_t, 2 * 16> rows{};
    rows.fill(0xee);
    for (int i = 0; i < 6; ++i) {
        std::uint8_t* pixel = rows.data() + (i / 3) * 16 + (i % 3) * 4;
        const std::array<std::uint8_t, 4> rgba{static_cast<std::uint8_t>(i), 1, 2, 3};
        std::memcpy(pixel, rgba.data(), 4);
    }
    SDL_Surface* padded =
        SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), 3, 2, 32, 16, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(padded, nullptr);
    const std::vector<std::uint8_t> packed = PackedRgbaPixels(padded);
    SDL_FreeSurface(padded);
    ASSERT_EQ(packed.size(), 3u * 2u * 4u);
    for (int i = 0; i < 6; ++i) {
        const std::array<std::uint8_t, 4> expected{static_cast<std::uint8_t>(i), 1, 2, 3};
        EXPECT_EQ(std::memcmp(packed.data() + 4 * i, expected.data(), 4), 0) << "pixel " << i;
    }
}

}  // namespace
}  // namespace Engine
