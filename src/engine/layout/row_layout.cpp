#include "engine/layout/row_layout.h"

#include "engine/core/node.h"

namespace Engine {

void RowLayout::SetSpacing(float spacing) {
    if (spacing == _spacing) {
        return;
    }
    _spacing = spacing;
    MarkDirty();
}

void RowLayout::Arrange() {
    const std::vector<Node*> children = LaidOutChildren();
    if (children.empty()) {
        return;
    }
    const Vec2 size = Transform().Size();
    const Padding& pad = GetPadding();
    const Vec2 inner{size.x - pad.left - pad.right, size.y - pad.top - pad.bottom};
    const Vec2 align = AlignmentFactors();

    float length = _spacing * static_cast<float>(children.size() - 1);
    for (const Node* child : children) {
        const Vec2 childSize = child->Transform().Size();
        length += _horizontal ? childSize.x : childSize.y;
    }
    // Along the axis the block is aligned as a whole; it may overflow its rectangle.
    float along = _horizontal ? pad.left + (inner.x - length) * align.x
                              : pad.top + (inner.y - length) * align.y;
    for (Node* child : children) {
        const Vec2 childSize = child->Transform().Size();
        if (_horizontal) {
            PlaceTopLeft(*child, {along, pad.top + (inner.y - childSize.y) * align.y});
            along += childSize.x + _spacing;
        } else {
            PlaceTopLeft(*child, {pad.left + (inner.x - childSize.x) * align.x, along});
            along += childSize.y + _spacing;
        }
    }
}

}  // namespace Engine
