#include "engine/render/shadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"

namespace Engine {

void Shadow::Draw(DrawContext& context) const {
    const Rect local = Transform().LocalRect();
    const Vec2 a = context.localToWorld.Apply({local.x, local.y});
    const Vec2 b = context.localToWorld.Apply({local.x + local.width, local.y + local.height});
    // Shadows follow the rectangle's place and scale; a rotated one keeps an upright shadow
    // of its bounding box, which reads the same at the small angles the screens use.
    const float scale = std::sqrt(std::abs(context.localToWorld.Determinant()));
    const Rect world{std::min(a.x, b.x) + _offset.x, std::min(a.y, b.y) + _offset.y,
                     std::abs(b.x - a.x), std::abs(b.y - a.y)};
    Color color = _color;
    color.a *= context.alpha;
    context.renderer.FillSoftRoundedRect(world, _cornerRadius * scale, _blur * scale, color);
}

}  // namespace Engine
