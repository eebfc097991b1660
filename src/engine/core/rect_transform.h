#pragma once

#include <array>
#include <functional>

#include "engine/core/affine.h"
#include "engine/core/math.h"

namespace Engine {

// The rectangle of a view inside its parent's rectangle. The pivot sits at the anchor
// reference point (the anchors' rectangle, read at the pivot) moved by the anchored position;
// the size is the anchors' span of the parent plus the size delta. Without a parent the
// reference is the whole canvas, origin bottom-left, so world space is canvas units.
class RectTransform {
public:
    RectTransform();

    // Parent links are kept by the owning node; standalone transforms are used by maths tests.
    void SetParent(RectTransform* parent) { _parent = parent; }
    RectTransform* Parent() const { return _parent; }
    // Called after any change that moves or resizes the rectangle.
    void SetChangedCallback(std::function<void()> changed) { _changed = std::move(changed); }
    // Called only after a change of anchors, pivot or size, the ones a layout must answer.
    // Moving, scaling or turning is left out: a layout sets its children's positions itself,
    // and a child that an animation moves must not be put back in its slot every frame.
    void SetReshapedCallback(std::function<void()> reshaped) { _reshaped = std::move(reshaped); }

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    Vec2 LocalScale() const { return _scale; }
    float Rotation() const { return _rotation; }  // degrees about z, counter-clockwise

    void SetAnchorMin(Vec2 value);
    void SetAnchorMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max);
    // Both anchors at one point of the parent; the size is then the size delta.
    void SetAnchor(Vec2 point) { SetAnchors(point, point); }
    // Anchors at the parent's corners and no size delta: the rectangle fills its parent.
    void Stretch();
    void SetPivot(Vec2 value);
    void SetAnchoredPosition(Vec2 value);
    void SetX(float x) { SetAnchoredPosition({x, _anchoredPosition.y}); }
    void SetY(float y) { SetAnchoredPosition({_anchoredPosition.x, y}); }
    void SetSizeDelta(Vec2 value);
    void SetLocalScale(Vec2 value);
    void SetRotation(float degrees);

    // The rectangle's width and height in its own units (before scale).
    Vec2 Size() const;
    // Sets the size delta so that Size() becomes `size` under the current anchors.
    void SetSize(Vec2 size);
    void SetWidth(float width) { SetSize({width, Size().y}); }
    void SetHeight(float height) { SetSize({Size().x, height}); }

    // The rectangle in its own space, whose origin is the pivot.
    Rect LocalRect() const;
    // Where the pivot sits in the parent's own space.
    Vec2 LocalPosition() const;
    void SetLocalPosition(Vec2 position);

    Affine2 LocalToParent() const;
    Affine2 LocalToWorld() const;
    Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }

    // The pivot in canvas units; z is always 0 on this flat canvas.
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec2 world);
    void SetWorldPosition(Vec3 world) { SetWorldPosition(Vec2{world.x, world.y}); }

    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
    // Bottom-left, top-left, top-right, bottom-right, in canvas units.
    std::array<Vec2, 4> GetWorldCorners() const;
    bool ContainsWorldPoint(Vec2 world) const;

private:
    Rect ParentRect() const;
    Vec2 AnchorReference() const;
    void Changed(bool reshaped);

    RectTransform* _parent = nullptr;  // not owned
    std::function<void()> _changed;
    std::function<void()> _reshaped;
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0.0f, 0.0f};  // canvas units, in the parent's space
    Vec2 _sizeDelta{100.0f, 100.0f};     // canvas units
    Vec2 _scale{1.0f, 1.0f};
    float _rotation = 0.0f;  // degrees
};

}  // namespace Engine
