#include "engine/backends/sdl/pixel_blender.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace Engine {
namespace {

// SDL's software renderer and the blender, side by side on the same random pixels: every
// rule must give exactly SDL's bytes, or screenshots would change with the speed-up. Each test
// runs with the eight-pixel code and without it (what processors without AVX2 run).
class PixelBlenderTest : public ::testing::TestWithParam<bool> {
protected:
    static constexpr int Width = 67;  // not a multiple of four: the tail is done one by one
    static constexpr int Height = 9;

    void SetUp() override {
        PixelBlender::AllowEightAtATime(GetParam());
        _surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888);
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        ASSERT_NE(_renderer, nullptr) << SDL_GetError();
        std::mt19937 random(7);
        _texels.resize(Width * Height);
        _background.resize(Width * Height);
        for (std::size_t i = 0; i < _texels.size(); ++i) {
            _texels[i] = random();
            _background[i] = random();
            // Plenty of the fully transparent and fully opaque texels SDL treats apart.
            if (i % 5 == 0) {
                _texels[i] &= 0x00ffffffu;
            } else if (i % 7 == 0) {
                _texels[i] |= 0xff000000u;
            }
        }
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     Width, Height);
        SDL_UpdateTexture(_texture, nullptr, _texels.data(), Width * 4);
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
    }
    void TearDown() override {
        PixelBlender::AllowEightAtATime(true);
        SDL_DestroyTexture(_texture);
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
    }

    std::uint32_t* Pixels() { return static_cast<std::uint32_t*>(_surface->pixels); }
    void ResetTarget() { std::memcpy(Pixels(), _background.data(), _background.size() * 4); }
    std::vector<std::uint32_t> Target() { return {Pixels(), Pixels() + Width * Height}; }

    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    std::vector<std::uint32_t> _texels;      // RGBA32
    std::vector<std::uint32_t> _background;  // ARGB8888
};

const PixelTint Tints[] = {{255, 255, 255, 255}, {200, 100, 37, 41}, {255, 255, 255, 90},
                           {61, 48, 40, 255},    {0, 0, 0, 0},       {255, 0, 128, 254}};

TEST_P(PixelBlenderTest, CopiesAtTheirOwnSizeMatchSdl) {
    for (const PixelTint tint : Tints) {
        // Without modulation SDL picks its blitter by processor: the vectorized one (SSE4.1
        // or AVX2), whose rounding the blender follows, or an older one on processors without.
        if (tint.IsNone() && !SDL_HasSSE41() && !SDL_HasAVX2()) {
            continue;
        }
        ResetTarget();
        SDL_SetTextureColorMod(_texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(_texture, tint.a);
        SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
        const std::vector<std::uint32_t> expected = Target();
        ResetTarget();
        for (int y = 0; y < Height; ++y) {
            const std::uint32_t* from = _texels.data() + y * Width;
            std::uint32_t* to = Pixels() + y * Width;
            if (tint.IsNone()) {
                PixelBlender::BlendUnmodulated(from, to, Width);  // SDL's vectorized rule
            } else {
                PixelBlender::BlendModulated(from, to, Width, tint);
            }
        }
        EXPECT_EQ(Target(), expected)
            << int{tint.r} << " " << int{tint.g} << " " << int{tint.b} << " " << int{tint.a};
    }
}

TEST_P(PixelBlenderTest, OpaqueCopiesAreTheUnmodulatedRule) {
    std::vector<std::uint32_t> opaque = _texels;
    for (std::uint32_t& texel : opaque) {
        texel |= 0xff000000u;
    }
    ResetTarget();
    for (int y = 0; y < Height; ++y) {
        PixelBlender::BlendUnmodulated(opaque.data() + y * Width, Pixels() + y * Width, Width);
    }
    const std::vector<std::uint32_t> expected = Target();
    ResetTarget();
    for (int y = 0; y < Height; ++y) {
        PixelBlender::CopyOpaque(opaque.data() + y * Width, Pixels() + y * Width, Width);
    }
    EXPECT_EQ(Target(), expected);
}

TEST_P(PixelBlenderTest, StretchesOfOneTexelColumnMatchSdl) {
    for (const PixelTint tint : Tints) {
        ResetTarget();
        SDL_SetTextureColorMod(_texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(_texture, tint.a);
        const SDL_Rect column{3, 0, 1, Height};
        SDL_RenderCopy(_renderer, _texture, &column, nullptr);
        const std::vector<std::uint32_t> expected = Target();
        ResetTarget();
        for (int y = 0; y < Height; ++y) {
            PixelBlender::BlendRepeated(_texels[static_cast<std::size_t>(y * Width + 3)],
                                        Pixels() + y * Width, Width, tint);
        }
        EXPECT_EQ(Target(), expected) << int{tint.a};
        // A texel stretched across a row is the same rule as a stretched column.
        ResetTarget();
        for (int y = 0; y < Height; ++y) {
            const std::vector<std::uint32_t> repeated(
                Width, _texels[static_cast<std::size_t>(y * Width + 3)]);
            PixelBlender::BlendModulated(repeated.data(), Pixels() + y * Width, Width, tint);
        }
        EXPECT_EQ(Target(), expected) << int{tint.a};
    }
}

TEST_P(PixelBlenderTest, BlendedFillsMatchSdl) {
    for (const PixelTint colour : Tints) {
        ResetTarget();
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderFillRect(_renderer, nullptr);
        const std::vector<std::uint32_t> expected = Target();
        ResetTarget();
        for (int y = 0; y < Height; ++y) {
            PixelBlender::BlendFill(colour, Pixels() + y * Width, Width);
        }
        EXPECT_EQ(Target(), expected) << int{colour.a};
    }
}

// Rows are blended eight, four and one pixel at a time depending on their length and the
// processor; every split must give what one pixel at a time gives.
TEST_P(PixelBlenderTest, EveryRowLengthBlendsAsPixelByPixel) {
    const PixelTint tint{200, 100, 37, 141};
    using Rule = void (*)(const std::uint32_t*, std::uint32_t*, int, PixelTint);
    const std::pair<const char*, Rule> rules[] = {
        {"modulated", [](const std::uint32_t* from, std::uint32_t* to, int count,
                         PixelTint t) { PixelBlender::BlendModulated(from, to, count, t); }},
        {"unmodulated", [](const std::uint32_t* from, std::uint32_t* to, int count,
                           PixelTint) { PixelBlender::BlendUnmodulated(from, to, count); }},
        {"fill", [](const std::uint32_t*, std::uint32_t* to, int count,
                    PixelTint t) { PixelBlender::BlendFill(t, to, count); }},
    };
    // Runs of opaque and of transparent texels, which the wide paths skip or copy whole.
    std::vector<std::uint32_t> texels = _texels;
    for (std::size_t i = 16; i < 32; ++i) {
        texels[i] |= 0xff000000u;
    }
    for (std::size_t i = 40; i < 56; ++i) {
        texels[i] &= 0x00ffffffu;
    }
    for (const auto& [name, rule] : rules) {
        for (int length = 1; length <= Width; ++length) {
            for (const int start : {0, 3, 13}) {
                const int count = std::min(length, Width - start);
                ResetTarget();
                for (int i = 0; i < count; ++i) {
                    rule(texels.data() + start + i, Pixels() + start + i, 1, tint);
                }
                const std::vector<std::uint32_t> expected = Target();
                ResetTarget();
                rule(texels.data() + start, Pixels() + start, count, tint);
                ASSERT_EQ(Target(), expected) << name << ", " << count << " from " << start;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EightAtATime, PixelBlenderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Allowed" : "Not";
                         });

}  // namespace
}  // namespace Engine
