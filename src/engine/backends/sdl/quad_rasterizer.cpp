#include "engine/backends/sdl/quad_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Engine {

namespace {

// The first whole pixel whose centre is at or past `edge`, kept within [low, high] so that a
// corner far off the surface cannot overflow the conversion.
int FirstCentreFrom(float edge, int low, int high) {
    return static_cast<int>(
        std::clamp(std::ceil(edge - 0.5f), static_cast<float>(low), static_cast<float>(high)));
}

// Texel positions step along a row in 16.16 fixed point: `value` times 65536 rounded to the
// nearest, halves away from zero, as std::llround rounds it. In double the half is added
// exactly, so this is the same number without a call into the maths library on every row.
std::int64_t Fixed(float value) {
    const double scaled = static_cast<double>(value * 65536.0f);
    return static_cast<std::int64_t>(scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5);
}

// Corners beyond any screen are a caller's mistake; such a quad is left out rather than let
// the rasterizer's arithmetic overflow.
bool WithinReach(const Vec2 (&corners)[4]) {
    constexpr float limit = 1e6f;
    return std::all_of(std::begin(corners), std::end(corners), [](const Vec2& corner) {
        return std::abs(corner.x) < limit && std::abs(corner.y) < limit;
    });
}

// Twice the triangle's signed area; too small a one (or not a number) covers nothing.
float Determinant(const Vec2 (&points)[3]) {
    const Vec2 e1{points[1].x - points[0].x, points[1].y - points[0].y};
    const Vec2 e2{points[2].x - points[0].x, points[2].y - points[0].y};
    return e1.x * e2.y - e1.y * e2.x;
}

bool HasArea(float determinant) {
    return std::abs(determinant) > 1e-6f;
}

}  // namespace

void QuadRasterizer::Draw(const Vec2 (&corners)[4], const TexelRect& source, PixelTint tint,
                          const PixelSurface& target) {
    if (source.texels == nullptr || source.width <= 0 || source.height <= 0 || tint.a == 0 ||
        !WithinReach(corners)) {
        return;
    }
    const float left = static_cast<float>(source.x);
    const float right = static_cast<float>(source.x + source.width);
    const float top = static_cast<float>(source.y);
    const float bottom = static_cast<float>(source.y + source.height);
    const Vec2 texels[4] = {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
    DrawTriangle({corners[0], corners[1], corners[2]}, {texels[0], texels[1], texels[2]}, source,
                 tint, target);
    DrawTriangle({corners[0], corners[2], corners[3]}, {texels[0], texels[2], texels[3]}, source,
                 tint, target);
}

void QuadRasterizer::DrawTriangle(const Vec2 (&points)[3], const Vec2 (&texels)[3],
                                  const TexelRect& source, PixelTint tint,
                                  const PixelSurface& target) {
    const Vec2 e1{points[1].x - points[0].x, points[1].y - points[0].y};
    const Vec2 e2{points[2].x - points[0].x, points[2].y - points[0].y};
    const float det = Determinant(points);
    if (!HasArea(det)) {
        return;
    }
    // Texel coordinates are an affine function of the pixel position over the triangle.
    const Vec2 d1{texels[1].x - texels[0].x, texels[1].y - texels[0].y};
    const Vec2 d2{texels[2].x - texels[0].x, texels[2].y - texels[0].y};
    const float ux = (e2.y * d1.x - e1.y * d2.x) / det;
    const float uy = (e1.x * d2.x - e2.x * d1.x) / det;
    const float vx = (e2.y * d1.y - e1.y * d2.y) / det;
    const float vy = (e1.x * d2.y - e2.x * d1.y) / det;

    const float minY = std::min({points[0].y, points[1].y, points[2].y});
    const float maxY = std::max({points[0].y, points[1].y, points[2].y});
    const int firstRow = FirstCentreFrom(minY, target.clipTop, target.clipBottom);
    const int endRow = FirstCentreFrom(maxY, target.clipTop, target.clipBottom);
    const int lastColumn = source.x + source.width - 1;
    const int lastRow = source.y + source.height - 1;
    // The steps along a row are the same on every row.
    const std::int64_t du = Fixed(ux);
    const std::int64_t dv = Fixed(vx);

    // One white texel tinted (a solid quad) is a fill of the tint.
    std::optional<PixelTint> solid;
    if (source.width == 1 && source.height == 1 &&
        source.texels[source.y * source.pitch + source.x] == 0xffffffffu) {
        solid = tint;
    }
    Edge edges[3];
    SetEdges(points, edges);
    for (int row = firstRow; row < endRow; ++row) {
        const float y = static_cast<float>(row) + 0.5f;
        float from = 0.0f;
        float to = 0.0f;
        if (!Crossings(edges, y, from, to)) {
            continue;
        }
        const int first = FirstCentreFrom(from, target.clipLeft, target.clipRight);
        const int end = FirstCentreFrom(to, target.clipLeft, target.clipRight);
        const int count = end - first;
        if (count <= 0) {
            continue;
        }
        _row.resize(static_cast<std::size_t>(count));
        if (solid) {
            PixelBlender::BlendFill(*solid, target.Row(row, first, count) + first, count);
            continue;
        }
        const float cx = static_cast<float>(first) + 0.5f - points[0].x;
        const float cy = y - points[0].y;
        std::int64_t u = Fixed(texels[0].x + ux * cx + uy * cy);
        std::int64_t v = Fixed(texels[0].y + vx * cx + vy * cy);
        // Local copies, which the compiler keeps in registers through the loop.
        std::uint32_t* out = _row.data();
        const std::uint32_t* picture = source.texels;
        const std::int64_t pitch = source.pitch;
        const std::int64_t firstX = source.x;
        const std::int64_t firstY = source.y;
        const std::int64_t lastX = lastColumn;
        const std::int64_t lastY = lastRow;
        // Texel positions move in a straight line along the row, so when both ends are inside
        // the rectangle every one between is, and the row is read without keeping them there.
        const std::int64_t lastU = u + du * (count - 1);
        const std::int64_t lastV = v + dv * (count - 1);
        const auto inside = [](std::int64_t position, std::int64_t low, std::int64_t high) {
            return (position >> 16) >= low && (position >> 16) <= high;
        };
        if (inside(u, firstX, lastX) && inside(lastU, firstX, lastX) && inside(v, firstY, lastY) &&
            inside(lastV, firstY, lastY)) {
            for (int i = 0; i < count; ++i) {
                out[i] = picture[(v >> 16) * pitch + (u >> 16)];
                u += du;
                v += dv;
            }
            PixelBlender::BlendModulated(_row.data(), target.Row(row, first, count) + first, count,
                                         tint);
            continue;
        }
        // Otherwise texel positions are kept inside the rectangle (the quad's own texels, a
        // hair over at its edges).
        for (int i = 0; i < count; ++i) {
            const std::int64_t column = std::clamp<std::int64_t>(u >> 16, firstX, lastX);
            const std::int64_t texelRow = std::clamp<std::int64_t>(v >> 16, firstY, lastY);
            out[i] = picture[texelRow * pitch + column];
            u += du;
            v += dv;
        }
        PixelBlender::BlendModulated(_row.data(), target.Row(row, first, count) + first, count,
                                     tint);
    }
}

void QuadRasterizer::FillSolid(std::span<const SolidCorners> quads, const PixelSurface& target) {
    _solid.clear();
    for (const SolidCorners& quad : quads) {
        if (quad.tint.a == 0 || !WithinReach(quad.corners)) {
            continue;
        }
        const Vec2(&c)[4] = quad.corners;
        AddSolidTriangle({c[0], c[1], c[2]}, quad.tint, target);
        AddSolidTriangle({c[0], c[2], c[3]}, quad.tint, target);
    }
    if (_solid.empty()) {
        return;
    }
    int firstRow = _solid.front().firstRow;
    int endRow = _solid.front().endRow;
    for (const SolidTriangle& triangle : _solid) {
        firstRow = std::min(firstRow, triangle.firstRow);
        endRow = std::max(endRow, triangle.endRow);
    }
    for (int row = firstRow; row < endRow; ++row) {
        const float y = static_cast<float>(row) + 0.5f;
        for (const SolidTriangle& triangle : _solid) {
            if (row < triangle.firstRow || row >= triangle.endRow) {
                continue;
            }
            float from = 0.0f;
            float to = 0.0f;
            if (!Crossings(triangle.edges, y, from, to)) {
                continue;
            }
            const int first = FirstCentreFrom(from, target.clipLeft, target.clipRight);
            const int count = FirstCentreFrom(to, target.clipLeft, target.clipRight) - first;
            if (count > 0) {
                _spans.push_back({first, count, triangle.tint});
            }
        }
        if (_spans.empty()) {
            continue;
        }
        // The row's put-off colour goes under all of its spans at once, the gaps between
        // them too (they get it when the frame ends otherwise), rather than span by span:
        // keeping track of dozens of thin spans on one row cost more than the filling.
        int low = _spans.front().first;
        int high = low;
        for (const RowSpan& span : _spans) {
            low = std::min(low, span.first);
            high = std::max(high, span.first + span.count);
        }
        std::uint32_t* pixels = target.Row(row, low, high - low);
        for (const RowSpan& span : _spans) {
            PixelBlender::BlendFill(span.tint, pixels + span.first, span.count);
        }
        _spans.clear();
    }
}

void QuadRasterizer::AddSolidTriangle(const Vec2 (&points)[3], PixelTint tint,
                                      const PixelSurface& target) {
    if (!HasArea(Determinant(points))) {
        return;
    }
    SolidTriangle triangle;
    SetEdges(points, triangle.edges);
    const float minY = std::min({points[0].y, points[1].y, points[2].y});
    const float maxY = std::max({points[0].y, points[1].y, points[2].y});
    triangle.firstRow = FirstCentreFrom(minY, target.clipTop, target.clipBottom);
    triangle.endRow = FirstCentreFrom(maxY, target.clipTop, target.clipBottom);
    triangle.tint = tint;
    if (triangle.firstRow < triangle.endRow) {
        _solid.push_back(triangle);
    }
}

void QuadRasterizer::SetEdges(const Vec2 (&points)[3], Edge (&edges)[3]) {
    for (int i = 0; i < 3; ++i) {
        Vec2 a = points[i];
        Vec2 b = points[(i + 1) % 3];
        if (a.y > b.y) {
            std::swap(a, b);
        }
        edges[i] = {a, b.x - a.x, b.y - a.y, b.y};
    }
}

bool QuadRasterizer::Crossings(const Edge (&edges)[3], float y, float& from, float& to) {
    // An edge covers the rows from its lower end up to, not including, its upper end, and is
    // always computed from its lower end, so the two triangles (and quads that share an edge)
    // agree on it.
    int crossings = 0;
    for (const Edge& edge : edges) {
        if (!(y >= edge.a.y && y < edge.endY)) {
            continue;
        }
        const float x = edge.a.x + (y - edge.a.y) * edge.dx / edge.dy;
        if (crossings++ == 0) {
            from = to = x;
        } else {
            from = std::min(from, x);
            to = std::max(to, x);
        }
    }
    return crossings >= 2;
}

}  // namespace Engine
