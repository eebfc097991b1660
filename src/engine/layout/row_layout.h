#pragma once

#include "engine/layout/layout_group.h"

namespace Engine {

// Children side by side along one axis, `spacing` apart, as one block aligned in the
// layout's rectangle; across the axis each child is aligned on its own.
class RowLayout : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }  // canvas units
    void SetSpacing(float spacing);
    void Arrange() override;

protected:
    explicit RowLayout(bool horizontal) : _horizontal(horizontal) {}

private:
    bool _horizontal;
    float _spacing = 0.0f;
};

class HorizontalLayout : public RowLayout {
public:
    HorizontalLayout() : RowLayout(true) {}
};

class VerticalLayout : public RowLayout {
public:
    VerticalLayout() : RowLayout(false) {}
};

}  // namespace Engine
