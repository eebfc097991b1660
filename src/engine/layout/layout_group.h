#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

class Node;

// Inner margins of a layout, in canvas units.
struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    friend bool operator==(const Padding&, const Padding&) = default;
};

// Where a layout puts its block of children inside its rectangle, less the padding.
enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A component that places its active children. Children keep their own size (a grid with a
// cell size is the exception); the layout only moves them, anchoring each at the top-left
// corner of the layout's rectangle. Positions are applied in the layout phase of a frame
// after something changed, or at once by Layout::ForceRebuild.
class LayoutGroup : public Component {
public:
    const Padding& GetPadding() const { return _padding; }
    void SetPadding(Padding padding);
    ChildAlignment GetChildAlignment() const { return _alignment; }
    void SetChildAlignment(ChildAlignment alignment);

    // Places the children now.
    virtual void Arrange() = 0;

protected:
    void OnEnable() override;
    void MarkDirty() const;
    // Active children that are not being destroyed, in order.
    std::vector<Node*> LaidOutChildren() const;
    // 0, 0.5 or 1 along each axis: x from the left, y from the top.
    Vec2 AlignmentFactors() const;
    // Puts a child's top-left corner at `topLeft`, measured right and down from the
    // layout's top-left corner, keeping the child's size.
    static void PlaceTopLeft(Node& child, Vec2 topLeft);

private:
    Padding _padding;
    ChildAlignment _alignment = ChildAlignment::UpperLeft;
};

}  // namespace Engine
