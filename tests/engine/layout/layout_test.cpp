#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine_loop.h"
#include "engine/layout/grid_layout.h"
#include "engine/layout/layout.h"
#include "engine/layout/row_layout.h"
#include "engine/tween/tweens.h"

namespace {

using Engine::ChildAlignment;
using Engine::Vec2;

// Top-left corner of a node in canvas units.
Vec2 TopLeft(const Engine::Node& node) {
    return node.Transform().GetWorldCorners()[1];
}

void ExpectAt(const Engine::Node& node, Vec2 expected) {
    const Vec2 actual = TopLeft(node);
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << node.Name();
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << node.Name();
}

struct LayoutTest : ::testing::Test {
    Engine::EngineLoop loop;
    // A 400 x 200 box centred on the canvas: its top-left corner is at (340, 1060).
    Engine::Node& box = loop.Root().AddChild("box");

    void SetUp() override { box.Transform().SetSize({400, 200}); }

    Engine::Node& AddChild(const char* name, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        Engine::Node& child = box.AddChild(name);
        child.Transform().SetPivot(pivot);
        child.Transform().SetSize(size);
        return child;
    }
};

TEST_F(LayoutTest, HorizontalRowAlignsItsBlockAndKeepsSizes) {
    struct Case {
        ChildAlignment alignment;
        std::vector<Vec2> topLefts;
    };
    // Children 100 x 60, 50 x 40 (pivot in a corner, which must not matter) and 100 x 60,
    // 5 apart: a block 260 wide. Padding 10 left and right, 20 top and bottom.
    const Case cases[] = {
        {ChildAlignment::UpperLeft, {{350, 1040}, {455, 1040}, {510, 1040}}},
        {ChildAlignment::MiddleCenter, {{410, 990}, {515, 980}, {570, 990}}},
        {ChildAlignment::LowerRight, {{470, 940}, {575, 920}, {630, 940}}},
    };
    Engine::Node& a = AddChild("a", {100, 60});
    Engine::Node& b = AddChild("b", {50, 40}, {0, 1});
    Engine::Node& c = AddChild("c", {100, 60});
    auto& row = box.AddComponent<Engine::HorizontalLayout>();
    row.SetSpacing(5);
    row.SetPadding({10, 10, 20, 20});
    for (const Case& test : cases) {
        row.SetChildAlignment(test.alignment);
        Engine::Layout::ForceRebuild(box);
        ExpectAt(a, test.topLefts[0]);
        ExpectAt(b, test.topLefts[1]);
        ExpectAt(c, test.topLefts[2]);
        EXPECT_EQ(b.Transform().Size(), (Vec2{50, 40}));
    }
}

TEST_F(LayoutTest, VerticalStackSkipsHiddenChildrenOnTheNextLayoutPhase) {
    Engine::Node& a = AddChild("a", {100, 30});
    Engine::Node& b = AddChild("b", {200, 30});
    Engine::Node& c = AddChild("c", {100, 30});
    auto& column = box.AddComponent<Engine::VerticalLayout>();
    column.SetSpacing(10);
    column.SetChildAlignment(ChildAlignment::UpperCenter);
    loop.Step();
    ExpectAt(a, {490, 1060});
    ExpectAt(b, {440, 1020});
    ExpectAt(c, {490, 980});

    b.Hide();
    ExpectAt(c, {490, 980});  // nothing moves before the layout phase
    loop.Step();
    ExpectAt(c, {490, 1020});
}

TEST_F(LayoutTest, GridFillsFixedColumnsRowByRow) {
    std::vector<Engine::Node*> cells;
    for (int i = 0; i < 7; ++i) {
        cells.push_back(&AddChild("cell", {30, 30}));
    }
    auto& grid = box.AddComponent<Engine::GridLayout>();
    grid.SetColumns(3);
    grid.SetCellSize({50, 40});
    grid.SetSpacing({10, 5});
    grid.SetPadding({20, 0, 10, 0});
    Engine::Layout::ForceRebuild(box);
    ExpectAt(*cells[0], {360, 1050});
    ExpectAt(*cells[2], {480, 1050});
    ExpectAt(*cells[3], {360, 1005});
    ExpectAt(*cells[6], {360, 960});
    EXPECT_EQ(cells[6]->Transform().Size(), (Vec2{50, 40})) << "a cell size resizes children";

    // Centred, the 170 x 130 block starts at (115, 35) inside the box.
    grid.SetPadding({});
    grid.SetChildAlignment(ChildAlignment::MiddleCenter);
    Engine::Layout::ForceRebuild(box);
    ExpectAt(*cells[0], {455, 1025});
}

TEST_F(LayoutTest, GridWithoutCellSizeCentresChildrenInTheLargestCell) {
    Engine::Node& small = AddChild("small", {20, 20});
    Engine::Node& large = AddChild("large", {60, 40});
    auto& grid = box.AddComponent<Engine::GridLayout>();
    grid.SetColumns(2);
    Engine::Layout::ForceRebuild(box);
    ExpectAt(small, {360, 1050});
    ExpectAt(large, {400, 1060});
    EXPECT_EQ(small.Transform().Size(), (Vec2{20, 20}));
}

TEST_F(LayoutTest, NestedRowsAreFinalAfterOneForcedRebuild) {
    auto& column = box.AddComponent<Engine::VerticalLayout>();
    column.SetSpacing(4);
    std::vector<Engine::Node*> keys;
    for (int r = 0; r < 2; ++r) {
        Engine::Node& line = AddChild("Line", {400, 50});
        auto& row = line.AddComponent<Engine::HorizontalLayout>();
        row.SetSpacing(5);
        row.SetChildAlignment(ChildAlignment::MiddleCenter);
        for (int k = 0; k < 3; ++k) {
            Engine::Node& key = line.AddChild("key");
            key.Transform().SetSize({40, 50});
            keys.push_back(&key);
        }
    }
    Engine::Layout::ForceRebuild(box);
    ExpectAt(*keys[0], {475, 1060});
    ExpectAt(*keys[5], {565, 1006});
}

TEST_F(LayoutTest, AnimatedChildIsNotPulledBackUntilTheRowChanges) {
    Engine::Node& a = AddChild("a", {100, 60});
    Engine::Node& b = AddChild("b", {100, 60});
    box.AddComponent<Engine::HorizontalLayout>();
    loop.Step();
    ExpectAt(b, {440, 1060});

    // A key that hops inside its row: moving a child does not re-run the row, which would
    // put it back in its slot every frame.
    loop.Service<Engine::Tweens>().MoveY(b, 100, 0.25f);
    loop.RunFor(0.25);
    EXPECT_FLOAT_EQ(b.Transform().AnchoredPosition().y, 100.0f);

    // A change of the row itself lays it out again.
    a.Transform().SetSize({50, 60});
    loop.Step();
    ExpectAt(b, {390, 1060});
}

}  // namespace
