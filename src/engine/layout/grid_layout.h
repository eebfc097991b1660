#pragma once

#include "engine/layout/layout_group.h"

namespace Engine {

// Children in rows of a fixed number of columns, filled left to right and top to bottom.
// With a cell size every child takes that size; without one (0 x 0) the cells are as large as
// the largest child and each child keeps its size, centred in its cell.
class GridLayout : public LayoutGroup {
public:
    int Columns() const { return _columns; }
    void SetColumns(int columns);
    Vec2 CellSize() const { return _cellSize; }  // canvas units
    void SetCellSize(Vec2 size);
    Vec2 Spacing() const { return _spacing; }  // canvas units, between columns and rows
    void SetSpacing(Vec2 spacing);
    void Arrange() override;

private:
    int _columns = 1;  // at least 1
    Vec2 _cellSize{0.0f, 0.0f};
    Vec2 _spacing{0.0f, 0.0f};
};

}  // namespace Engine
