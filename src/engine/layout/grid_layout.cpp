#include "engine/layout/grid_layout.h"

#include <algorithm>

#include "engine/core/node.h"

namespace Engine {

void GridLayout::SetColumns(int columns) {
    columns = std::max(1, columns);
    if (columns == _columns) {
        return;
    }
    _columns = columns;
    MarkDirty();
}

void GridLayout::SetCellSize(Vec2 size) {
    if (size == _cellSize) {
        return;
    }
    _cellSize = size;
    MarkDirty();
}

void GridLayout::SetSpacing(Vec2 spacing) {
    if (spacing == _spacing) {
        return;
    }
    _spacing = spacing;
    MarkDirty();
}

void GridLayout::Arrange() {
    const std::vector<Node*> children = LaidOutChildren();
    if (children.empty()) {
        return;
    }
    const bool fixedCells = _cellSize.x > 0.0f && _cellSize.y > 0.0f;
    Vec2 cell = _cellSize;
    if (!fixedCells) {
        cell = {0.0f, 0.0f};
        for (const Node* child : children) {
            const Vec2 size = child->Transform().Size();
            cell = {std::max(cell.x, size.x), std::max(cell.y, size.y)};
        }
    }
    const int count = static_cast<int>(children.size());
    const int columns = std::min(_columns, count);
    const int rows = (count + _columns - 1) / _columns;
    const Vec2 block{columns * cell.x + (columns - 1) * _spacing.x,
                     rows * cell.y + (rows - 1) * _spacing.y};
    const Vec2 size = Transform().Size();
    const Padding& pad = GetPadding();
    const Vec2 align = AlignmentFactors();
    const Vec2 origin{pad.left + (size.x - pad.left - pad.right - block.x) * align.x,
                      pad.top + (size.y - pad.top - pad.bottom - block.y) * align.y};
    for (int i = 0; i < count; ++i) {
        Node& child = *children[static_cast<std::size_t>(i)];
        if (fixedCells) {
            child.Transform().SetSize(cell);
        }
        const Vec2 childSize = child.Transform().Size();
        const Vec2 cellTopLeft{origin.x + static_cast<float>(i % _columns) * (cell.x + _spacing.x),
                               origin.y + static_cast<float>(i / _columns) * (cell.y + _spacing.y)};
        PlaceTopLeft(child, {cellTopLeft.x + (cell.x - childSize.x) * 0.5f,
                             cellTopLeft.y + (cell.y - childSize.y) * 0.5f});
    }
}

}  // namespace Engine
