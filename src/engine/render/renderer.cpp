#include "engine/render/renderer.h"

#include <algorithm>

namespace Engine {

Rect Quad::Bounds() const {
    const float left = std::min({bottomLeft.x, topLeft.x, topRight.x, bottomRight.x});
    const float right = std::max({bottomLeft.x, topLeft.x, topRight.x, bottomRight.x});
    const float bottom = std::min({bottomLeft.y, topLeft.y, topRight.y, bottomRight.y});
    const float top = std::max({bottomLeft.y, topLeft.y, topRight.y, bottomRight.y});
    return {left, bottom, right - left, top - bottom};
}

}  // namespace Engine
