#include "engine/layout/layout_group.h"

#include "engine/core/engine_loop.h"
#include "engine/layout/layout.h"

namespace Engine {

void LayoutGroup::SetPadding(Padding padding) {
    if (padding == _padding) {
        return;
    }
    _padding = padding;
    MarkDirty();
}

void LayoutGroup::SetChildAlignment(ChildAlignment alignment) {
    if (alignment == _alignment) {
        return;
    }
    _alignment = alignment;
    MarkDirty();
}

void LayoutGroup::OnEnable() {
    // Makes sure the loop has a layout pass to run this group in.
    Loop().Service<Layout>();
    MarkDirty();
}

void LayoutGroup::MarkDirty() const {
    Loop().MarkLayoutDirty();
}

std::vector<Node*> LayoutGroup::LaidOutChildren() const {
    std::vector<Node*> children;
    const Node& node = GetNode();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = node.Child(i);
        if (child.IsActiveSelf() && !child.IsDestroyPending()) {
            children.push_back(&child);
        }
    }
    return children;
}

Vec2 LayoutGroup::AlignmentFactors() const {
    const int index = static_cast<int>(_alignment);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

void LayoutGroup::PlaceTopLeft(Node& child, Vec2 topLeft) {
    RectTransform& rect = child.Transform();
    const Vec2 size = rect.Size();
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetSize(size);
    const Vec2 pivot = rect.Pivot();
    rect.SetAnchoredPosition(
        {topLeft.x + pivot.x * size.x, -(topLeft.y + (1.0f - pivot.y) * size.y)});
}

}  // namespace Engine
