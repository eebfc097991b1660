#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace zib::screens {

// A picture of something in the sky (a sun, a cloud), cut to its own bounds, at its place in
// the sky's design space: 1080 x 1920 units, x from the left edge, y down from the top edge,
// the same numbers as the picture's viewBox.
struct SkyPiece {
    std::string picture;  // picture path
    Engine::Rect place;
};

// A small round dot (a star, a confetti speck), in design units as SkyPiece.
struct SkyDot {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    std::uint32_t rgb = 0xffffff;
    float opacity = 1.0f;
};

// Rays of light from one point out past every edge of the screen: `count` wedges, each
// `spreadDegrees` wide, spaced evenly around the centre, the first from the right turning
// downwards; in design units as SkyPiece. Drawn as solid triangles: a picture of them would
// take a whole screenful of pixels (8 MB at 1080 x 1920) for a few flat shapes.
struct SkyRays {
    Engine::Vec2 centre;
    float reach = 0.0f;  // from the centre to each wedge's far corners
    int count = 0;
    float spreadDegrees = 0.0f;
    std::uint32_t rgb = 0xffffff;
    float opacity = 1.0f;
};

// A sky: a vertical gradient from the top colour to the bottom colour, with rays, pieces and
// dots drawn over it in that order.
struct SkyLook {
    Engine::Color top;
    Engine::Color bottom;
    std::vector<SkyPiece> pieces;
    std::vector<SkyDot> dots;
    std::vector<SkyRays> rays;
};

// One backdrop: a full-screen sky behind everything and a landscape along the bottom of the
// screen in front of it.
struct SceneryStyle {
    std::string foreground;  // picture path
    SkyLook sky;
};

}  // namespace zib::screens
