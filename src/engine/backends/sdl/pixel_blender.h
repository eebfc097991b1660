#pragma once

#include <cstdint>

namespace Engine {

// A colour and opacity that multiply a texture's pixels, as SDL's texture modulation does.
struct PixelTint {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    bool IsNone() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// Blends rows of RGBA32 texture pixels (bytes R, G, B, A) or a plain colour over rows of an
// ARGB8888 surface, giving exactly the bytes SDL2's software renderer gives for the same
// copy or fill, several times faster: SDL blends pixel by pixel in general-purpose code, and
// these rules are computed four pixels at a time. Each rule is SDL's own rounding:
// - Modulated: a copy with a colour or opacity modulation, and every stretched copy.
// - Unmodulated: a copy at its own size without modulation (SDL's vectorized blitter).
// - Fill: a blended solid rectangle.
class PixelBlender {
public:
    static void BlendModulated(const std::uint32_t* source, std::uint32_t* target, int count,
                               PixelTint tint);
    static void BlendUnmodulated(const std::uint32_t* source, std::uint32_t* target, int count);
    // The unmodulated rule for texels that are all opaque, which replace the target: only
    // their channels are reordered.
    static void CopyOpaque(const std::uint32_t* source, std::uint32_t* target, int count);
    // One texel repeated along the row by the unmodulated rule, for a slice that stands for
    // a stretch of a picture copied at its own size.
    static void BlendUnmodulatedRepeated(std::uint32_t texel, std::uint32_t* target, int count);
    // One texel repeated along the row, as a copy stretched from a single texel column.
    static void BlendRepeated(std::uint32_t texel, std::uint32_t* target, int count,
                              PixelTint tint);
    static void BlendFill(PixelTint colour, std::uint32_t* target, int count);

    // With false, the eight-pixel code is not used even where the processor has it, so that
    // tests check the four-pixel and one-pixel code too. True by default.
    static void AllowEightAtATime(bool allowed);
};

}  // namespace Engine
