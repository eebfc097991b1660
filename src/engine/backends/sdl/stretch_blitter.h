#pragma once

#include <cstdint>
#include <vector>

#include "engine/backends/sdl/pixel_blender.h"
#include "engine/backends/sdl/quad_rasterizer.h"

namespace Engine {

// A whole-pixel rectangle of a surface.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Copies texels scaled onto an upright rectangle of a software surface (a picture drawn a
// little larger or smaller than it was made, as a pulsing tile is), filtering linearly as
// SDL's linear scale mode does: each pixel's centre is sampled between the four texels around
// it, within the texel rectangle only. The filtered row is tinted and blended by PixelBlender's
// modulated rule, the rule of every stretched copy. Rows are filtered between two texel rows
// first, then along the row, so each texel row is read once per pixel row.
class StretchBlitter {
public:
    void Draw(const TexelRect& source, const PixelRect& destination, PixelTint tint,
              const PixelSurface& target);
    // Whether rows are filtered four texels at a time where the processor can (the default);
    // off, one at a time, which gives the same pixels. For tests of both.
    static void AllowVectors(bool allowed);

private:
    std::vector<int> _columns;              // for each pixel column, its left texel
    std::vector<std::uint32_t> _columnMix;  // and the weight of the one right of it, of 256
    std::vector<std::uint32_t> _between;    // texels filtered between two rows
    std::vector<std::uint32_t> _row;        // the pixels of one row, before blending
};

}  // namespace Engine
