#pragma once

#include "engine/core/math.h"

namespace Engine {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static Affine2 Identity() { return {}; }
    // Scale first, then rotate (degrees, counter-clockwise), then translate.
    static Affine2 TranslateRotateScale(Vec2 translation, float degrees, Vec2 scale);

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map applied after `inner`.
    Affine2 operator*(const Affine2& inner) const;
    // The inverse map; a map that collapses space (a zero scale) has none, and gives identity.
    Affine2 Inverse() const;
    float Determinant() const { return a * d - b * c; }
};

}  // namespace Engine
