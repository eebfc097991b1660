#include "game/screens/behaviours/sky.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/assets/picture_cache.h"
#include "engine/core/node.h"

namespace zib::screens {

using namespace Engine;

namespace {

// The design space of the sky's pieces and dots.
constexpr float DesignWidth = 1080.0f;
constexpr float DesignHeight = 1920.0f;

// A white disc, tinted to each dot's colour.
constexpr const char* DotPicture = "UI/Scenery/dot";

std::uint8_t Byte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// A rectangle of design space (y down from the top) in the node's own space (y up).
Rect ToLocal(const Rect& local, const Rect& design) {
    const float kx = local.width / DesignWidth;
    const float ky = local.height / DesignHeight;
    return {local.x + design.x * kx, local.y + local.height - (design.y + design.height) * ky,
            design.width * kx, design.height * ky};
}

bool IsUpright(const Affine2& map) {
    return map.b == 0.0f && map.c == 0.0f && map.a > 0.0f && map.d > 0.0f;
}

}  // namespace

std::vector<Sky::Band> Sky::Bands(Color top, Color bottom, int rows) {
    std::vector<Band> bands;
    if (rows <= 0) {
        return bands;
    }
    const std::uint8_t from[3] = {Byte(top.r), Byte(top.g), Byte(top.b)};
    const std::uint8_t to[3] = {Byte(bottom.r), Byte(bottom.g), Byte(bottom.b)};
    for (int row = 0; row < rows; ++row) {
        const float t = (static_cast<float>(row) + 0.5f) / static_cast<float>(rows);
        const int step = std::clamp(static_cast<int>(t * 255.0f), 0, 255);
        std::uint8_t shade[3];
        for (int i = 0; i < 3; ++i) {
            shade[i] =
                static_cast<std::uint8_t>((from[i] * (255 - step) + to[i] * step + 127) / 255);
        }
        const Color color = Color::FromRgba8(shade[0], shade[1], shade[2]);
        if (!bands.empty() && bands.back().color == color) {
            ++bands.back().rowCount;
        } else {
            bands.push_back({row, 1, color});
        }
    }
    return bands;
}

void Sky::Draw(DrawContext& context) const {
    if (context.alpha <= 0.0f) {
        return;
    }
    const Rect local = Transform().LocalRect();
    const Affine2& map = context.localToWorld;
    const float scale = std::sqrt(std::abs(map.Determinant()));
    const float pixelsPerLocal = scale * context.renderer.PixelsPerCanvasUnit();
    if (IsUpright(map) && pixelsPerLocal > 0.0f) {
        // Band edges fall on whole device pixels, so the bands meet without seams.
        const Rect world = MapQuad(map, Quad::FromRect(local)).Bounds();
        const float pixelsPerWorld = context.renderer.PixelsPerCanvasUnit();
        const int rows = static_cast<int>(std::lround(world.height * pixelsPerWorld));
        const float top = world.y + world.height;
        for (const Band& band : Bands(_look.top, _look.bottom, rows)) {
            const float upper = top - static_cast<float>(band.firstRow) / pixelsPerWorld;
            const float lower =
                top - static_cast<float>(band.firstRow + band.rowCount) / pixelsPerWorld;
            Color color = band.color;
            color.a = context.alpha;
            context.renderer.FillRect({world.x, lower, world.width, upper - lower}, color);
        }
    } else {
        // Turned or mirrored (never in the game's screens): the middle shade over the quad.
        const Color mid{(_look.top.r + _look.bottom.r) * 0.5f,
                        (_look.top.g + _look.bottom.g) * 0.5f,
                        (_look.top.b + _look.bottom.b) * 0.5f, context.alpha};
        context.renderer.FillQuad(MapQuad(map, Quad::FromRect(local)), mid);
    }
    DrawRays(context, local, pixelsPerLocal);
    if (context.pictures != nullptr) {
        DrawPieces(context, local, pixelsPerLocal);
        DrawDots(context, local, pixelsPerLocal);
    }
}

void Sky::DrawRays(DrawContext& context, const Rect& local, float pixelsPerLocal) const {
    constexpr float degrees = 3.14159265358979f / 180.0f;
    const auto at = [&local](Vec2 design) {
        const Rect point = ToLocal(local, {design.x, design.y, 0.0f, 0.0f});
        return Vec2{point.x, point.y};
    };
    // Every wedge and edge band is drawn in one call: the renderer then goes over the screen
    // once for all of them rather than once for each of these long thin pieces.
    if (_look.rays.empty()) {
        return;
    }
    std::vector<SolidQuad> pieces;
    const auto fill = [&](Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) {
        pieces.push_back({MapQuad(context.localToWorld, {at(a), at(b), at(c), at(d)}), color});
    };
    // Half a device pixel in design units. Each edge is smoothed by a band a pixel wide at
    // half the ray's colour, and the ray's own triangle stops where the band starts.
    const float designPixels = pixelsPerLocal * local.width / DesignWidth;
    const float half = designPixels > 0.0f ? 0.5f / designPixels : 0.0f;
    for (const SkyRays& rays : _look.rays) {
        const std::uint8_t opacity = Byte(rays.opacity * context.alpha);
        const auto colored = [&rays](std::uint8_t alpha) {
            return Color::FromRgba8(static_cast<std::uint8_t>(rays.rgb >> 16),
                                    static_cast<std::uint8_t>(rays.rgb >> 8),
                                    static_cast<std::uint8_t>(rays.rgb), alpha);
        };
        const float spread = rays.spreadDegrees * degrees;
        if (rays.count <= 0 || opacity == 0 || !(spread > 0.0f)) {
            continue;
        }
        const Color solid = colored(opacity);
        const Color edge = colored(static_cast<std::uint8_t>((opacity + 1) / 2));
        const Vec2 centre = rays.centre;
        const auto along = [&centre](Vec2 direction, float distance, Vec2 normal, float offset) {
            return Vec2{centre.x + direction.x * distance + normal.x * offset,
                        centre.y + direction.y * distance + normal.y * offset};
        };
        const float step = 360.0f / static_cast<float>(rays.count);
        for (int i = 0; i < rays.count; ++i) {
            const float from = static_cast<float>(i) * step * degrees;
            const float to = from + spread;
            // The two edges' directions, and the normals pointing into the ray (y down).
            const Vec2 first{std::cos(from), std::sin(from)};
            const Vec2 last{std::cos(to), std::sin(to)};
            const Vec2 intoFromFirst{-first.y, first.x};
            const Vec2 intoFromLast{last.y, -last.x};
            const float mid = from + spread * 0.5f;
            // The inner triangle's tip, half a pixel from both edges; the bands start there
            // too, or the forty of them would pile up on the centre into a bright dot.
            const float tipDistance = half / std::sin(spread * 0.5f);
            const Vec2 tip = along({std::cos(mid), std::sin(mid)}, tipDistance, {}, 0.0f);
            // Triangles: the quad's fourth corner is its first.
            fill(tip, along(first, rays.reach, intoFromFirst, half),
                 along(last, rays.reach, intoFromLast, half), tip, solid);
            if (half > 0.0f) {
                // The few pixels of the ray before the tip, unsmoothed as the rays meet there.
                fill(centre, along(first, tipDistance, {}, 0.0f),
                     along(last, tipDistance, {}, 0.0f), centre, solid);
                for (const auto& [direction, into] :
                     {std::pair{first, intoFromFirst}, std::pair{last, intoFromLast}}) {
                    fill(along(direction, tipDistance, into, -half),
                         along(direction, rays.reach, into, -half),
                         along(direction, rays.reach, into, half),
                         along(direction, tipDistance, into, half), edge);
                }
            }
        }
    }
    context.renderer.FillQuads(pieces);
}

void Sky::DrawPieces(DrawContext& context, const Rect& local, float pixelsPerLocal) const {
    const Color tint{1.0f, 1.0f, 1.0f, context.alpha};
    for (const SkyPiece& piece : _look.pieces) {
        const Rect place = ToLocal(local, piece.place);
        const Picture* picture = context.pictures->Get(
            piece.picture, static_cast<int>(std::ceil(place.width * pixelsPerLocal)),
            static_cast<int>(std::ceil(place.height * pixelsPerLocal)));
        if (picture == nullptr) {
            continue;
        }
        context.renderer.DrawTexture(picture->texture,
                                     MapQuad(context.localToWorld, Quad::FromRect(place)), tint);
    }
}

void Sky::DrawDots(DrawContext& context, const Rect& local, float pixelsPerLocal) const {
    if (_look.dots.empty() || pixelsPerLocal <= 0.0f) {
        return;
    }
    // Dots of one pixel size share a picture and are drawn in one batch.
    std::map<int, std::vector<TexturedQuad>> bySize;
    const float kx = local.width / DesignWidth;
    for (const SkyDot& dot : _look.dots) {
        const int pixels =
            std::max(1, static_cast<int>(std::lround(2.0f * dot.radius * kx * pixelsPerLocal)));
        const float size = static_cast<float>(pixels) / pixelsPerLocal;
        const Rect centre = ToLocal(local, {dot.x, dot.y, 0.0f, 0.0f});
        const Rect rect{centre.x - size * 0.5f, centre.y - size * 0.5f, size, size};
        const Color color = Color::FromRgba8(
            static_cast<std::uint8_t>(dot.rgb >> 16), static_cast<std::uint8_t>(dot.rgb >> 8),
            static_cast<std::uint8_t>(dot.rgb), Byte(dot.opacity * context.alpha));
        bySize[pixels].push_back(
            {MapQuad(context.localToWorld, Quad::FromRect(rect)),
             {0.0f, 0.0f, static_cast<float>(pixels), static_cast<float>(pixels)},
             color});
    }
    for (const auto& [pixels, quads] : bySize) {
        if (const Picture* picture = context.pictures->Get(DotPicture, pixels, pixels)) {
            context.renderer.DrawTexturedQuads(picture->texture, quads);
        }
    }
}

}  // namespace zib::screens
