#include "engine/core/rect_transform.h"

#include <cmath>

#include "engine/core/canvas.h"

namespace Engine {

RectTransform::RectTransform() = default;

void RectTransform::Changed(bool reshaped) {
    if (_changed) {
        _changed();
    }
    if (reshaped && _reshaped) {
        _reshaped();
    }
}

void RectTransform::SetAnchorMin(Vec2 value) {
    if (value == _anchorMin) {
        return;
    }
    _anchorMin = value;
    Changed(/*reshaped=*/true);
}

void RectTransform::SetAnchorMax(Vec2 value) {
    if (value == _anchorMax) {
        return;
    }
    _anchorMax = value;
    Changed(/*reshaped=*/true);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == _anchorMin && max == _anchorMax) {
        return;
    }
    _anchorMin = min;
    _anchorMax = max;
    Changed(/*reshaped=*/true);
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetPivot(Vec2 value) {
    if (value == _pivot) {
        return;
    }
    _pivot = value;
    Changed(/*reshaped=*/true);
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    if (value == _anchoredPosition) {
        return;
    }
    _anchoredPosition = value;
    Changed(/*reshaped=*/false);
}

void RectTransform::SetSizeDelta(Vec2 value) {
    if (value == _sizeDelta) {
        return;
    }
    _sizeDelta = value;
    Changed(/*reshaped=*/true);
}

void RectTransform::SetLocalScale(Vec2 value) {
    if (value == _scale) {
        return;
    }
    _scale = value;
    Changed(/*reshaped=*/false);
}

void RectTransform::SetRotation(float degrees) {
    if (degrees == _rotation) {
        return;
    }
    _rotation = degrees;
    Changed(/*reshaped=*/false);
}

Rect RectTransform::ParentRect() const {
    if (_parent == nullptr) {
        return {0.0f, 0.0f, Canvas::Width, Canvas::Height};
    }
    return _parent->LocalRect();
}

Vec2 RectTransform::Size() const {
    const Rect parent = ParentRect();
    return {parent.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
            parent.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

void RectTransform::SetSize(Vec2 size) {
    const Rect parent = ParentRect();
    SetSizeDelta({size.x - parent.width * (_anchorMax.x - _anchorMin.x),
                  size.y - parent.height * (_anchorMax.y - _anchorMin.y)});
}

Rect RectTransform::LocalRect() const {
    const Vec2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
    const Rect parent = ParentRect();
    return {parent.x + parent.width * Lerp(_anchorMin.x, _anchorMax.x, _pivot.x),
            parent.y + parent.height * Lerp(_anchorMin.y, _anchorMax.y, _pivot.y)};
}

Vec2 RectTransform::LocalPosition() const {
    return AnchorReference() + _anchoredPosition;
}

void RectTransform::SetLocalPosition(Vec2 position) {
    SetAnchoredPosition(position - AnchorReference());
}

Affine2 RectTransform::LocalToParent() const {
    return Affine2::TranslateRotateScale(LocalPosition(), _rotation, _scale);
}

Affine2 RectTransform::LocalToWorld() const {
    Affine2 result = LocalToParent();
    for (const RectTransform* up = _parent; up != nullptr; up = up->_parent) {
        result = up->LocalToParent() * result;
    }
    return result;
}

Vec3 RectTransform::WorldPosition() const {
    const Vec2 world = LocalToWorld().Apply({0.0f, 0.0f});
    return {world.x, world.y, 0.0f};
}

void RectTransform::SetWorldPosition(Vec2 world) {
    const Vec2 inParent = _parent == nullptr ? world : _parent->InverseTransformPoint(world);
    SetLocalPosition(inParent);
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    const Rect r = LocalRect();
    const Affine2 toWorld = LocalToWorld();
    return {toWorld.Apply({r.x, r.y}), toWorld.Apply({r.x, r.y + r.height}),
            toWorld.Apply({r.x + r.width, r.y + r.height}), toWorld.Apply({r.x + r.width, r.y})};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    const Affine2 toWorld = LocalToWorld();
    // A rectangle scaled to nothing covers no point, however the inverse is chosen.
    if (std::abs(toWorld.Determinant()) < 1e-12f) {
        return false;
    }
    return LocalRect().Contains(toWorld.Inverse().Apply(world));
}

}  // namespace Engine
