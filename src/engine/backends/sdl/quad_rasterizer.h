#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/backends/sdl/pixel_blender.h"
#include "engine/backends/sdl/put_off_rows.h"
#include "engine/core/math.h"

namespace Engine {

// Texels read by a quad: RGBA32 pixels (bytes R, G, B, A), `pitch` texels from one row to the
// next, and the rectangle of them that is mapped onto the quad. Nothing outside the rectangle
// is ever read, so a glyph's neighbours on an atlas page stay out of it.
struct TexelRect {
    const std::uint32_t* texels = nullptr;
    int pitch = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// An ARGB8888 surface's pixels and the part of it that may be drawn on.
struct PixelSurface {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;  // pixels from one row to the next
    int clipLeft = 0;
    int clipTop = 0;
    int clipRight = 0;  // one past the last column drawn
    int clipBottom = 0;
    // When given, the rows whose colour is still to be written where something is drawn:
    // see SdlRenderer's put-off fills.
    PutOffRows* putOff = nullptr;

    // Row y, for blending over its pixels first to first + count - 1, which get their row's
    // put-off colour first.
    std::uint32_t* Row(int y, int first, int count) const {
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        if (putOff != nullptr) {
            putOff->Ready(row, y, first, count);
        }
        return row;
    }
};

// A solid quad in surface pixels, corners in QuadRasterizer::Draw's order, and its colour.
struct SolidCorners {
    Vec2 corners[4];
    PixelTint tint;
};

// Draws turned or sheared textured quads (particles, turned pictures) straight into a
// software surface: each pixel whose centre is inside the quad takes its nearest texel, tinted
// and blended by PixelBlender's modulated rule, a row at a time. The quad is two triangles,
// (0, 1, 2) and (0, 2, 3), as SDL's geometry draws it; a pixel on their shared edge, or on an
// edge shared with a neighbouring quad, is drawn exactly once.
class QuadRasterizer {
public:
    // `corners` in surface pixels, in the order bottom left, top left, top right, bottom right
    // of the picture; the texel rectangle's left edge maps to the first two.
    void Draw(const Vec2 (&corners)[4], const TexelRect& source, PixelTint tint,
              const PixelSurface& target);

    // The same pixels as drawing each quad in turn as a solid one (one white texel tinted),
    // but a row at a time for all of them: each row is visited once, while it is at hand,
    // instead of once per quad, which for long thin quads crossing the whole surface (a
    // sky's rays and their smoothed edges) is most of the cost. Where quads overlap, a pixel
    // is blended by them in the order given.
    void FillSolid(std::span<const SolidCorners> quads, const PixelSurface& target);

private:
    // A triangle's edge, lower end first (y down): `a`, the steps to the other end and its y.
    struct Edge {
        Vec2 a;
        float dx = 0.0f;
        float dy = 0.0f;
        float endY = 0.0f;
    };
    struct SolidTriangle {
        Edge edges[3];
        int firstRow = 0;
        int endRow = 0;
        PixelTint tint;
    };
    // Pixels first to first + count - 1 of a row, and the colour blended over them.
    struct RowSpan {
        int first = 0;
        int count = 0;
        PixelTint tint;
    };
    // The triangle's edges, each with its lower end first.
    static void SetEdges(const Vec2 (&points)[3], Edge (&edges)[3]);
    // Where the centre line of a row, y, crosses the edges, leftmost and rightmost; false
    // when fewer than two edges cross it.
    static bool Crossings(const Edge (&edges)[3], float y, float& from, float& to);
    void AddSolidTriangle(const Vec2 (&points)[3], PixelTint tint, const PixelSurface& target);

    void DrawTriangle(const Vec2 (&points)[3], const Vec2 (&texels)[3], const TexelRect& source,
                      PixelTint tint, const PixelSurface& target);

    std::vector<std::uint32_t> _row;    // the texels of one row of pixels, before blending
    std::vector<SolidTriangle> _solid;  // FillSolid's triangles, kept for the next call
    std::vector<RowSpan> _spans;        // FillSolid's spans on the row at hand
};

}  // namespace Engine
