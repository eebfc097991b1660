#pragma once

#include "engine/core/math.h"

namespace Engine {

// Straight-line blends; t is not clamped, so back and elastic curves may overshoot.
inline float Interpolate(float a, float b, float t) {
    return Lerp(a, b, t);
}
inline Vec2 Interpolate(Vec2 a, Vec2 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
inline Vec3 Interpolate(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Interpolate(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace Engine
