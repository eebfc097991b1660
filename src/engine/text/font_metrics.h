#pragma once

#include <string>

namespace Engine {

// How the text engines measure glyphs. The game uses SDL_ttf fonts; unit tests use a
// fixed-advance stand-in so layouts can be asserted to the unit.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    // Horizontal advance of one code point at the given size, in canvas units.
    virtual float Advance(char32_t codePoint, float fontSize, bool bold) const = 0;
    // Distance from the baseline to the top of the tallest glyphs, in canvas units.
    virtual float Ascent(float fontSize) const = 0;
    // Distance from the baseline to the bottom of the lowest glyphs (positive), canvas units.
    virtual float Descent(float fontSize) const = 0;
    // Baseline-to-baseline distance, in canvas units.
    virtual float LineHeight(float fontSize) const = 0;
};

}  // namespace Engine
