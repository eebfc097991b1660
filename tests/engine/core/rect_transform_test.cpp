#include <array>

#include <gtest/gtest.h>

#include "engine/core/rect_transform.h"

namespace {

using Engine::RectTransform;
using Engine::Vec2;

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST(RectTransform, TopLevelRectangleLivesInCanvasUnits) {
    RectTransform rect;  // centred anchors and pivot, 100 x 100
    ExpectNear({rect.WorldPosition().x, rect.WorldPosition().y}, {540, 960}, "centre");
    rect.SetAnchor({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({10, 20});
    const std::array<Vec2, 4> corners = rect.GetWorldCorners();
    ExpectNear(corners[0], {10, 20}, "bottom-left");
    ExpectNear(corners[1], {10, 120}, "top-left");
    ExpectNear(corners[2], {110, 120}, "top-right");
    ExpectNear(corners[3], {110, 20}, "bottom-right");
}

TEST(RectTransform, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vec2 size, bottomLeft;
    };
    // The parent is 400 x 200 with its bottom-left corner at (100, 100) in canvas units.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {50, 20},
         {50, 20},
         {275, 190}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -10},
         {50, 20},
         {50, 20},
         {110, 270}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {380, 160},
         {110, 120}},
        {"stretched horizontally, bottom strip",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 5},
         {0, 30},
         {400, 30},
         {100, 105}},
        {"pivot right moves left of anchor",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {0, 0},
         {80, 40},
         {80, 40},
         {420, 180}},
    };
    RectTransform parent;
    parent.SetAnchor({0, 0});
    parent.SetPivot({0, 0});
    parent.SetAnchoredPosition({100, 100});
    parent.SetSizeDelta({400, 200});
    for (const Case& c : cases) {
        RectTransform child;
        child.SetParent(&parent);
        child.SetAnchors(c.anchorMin, c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetAnchoredPosition(c.anchored);
        child.SetSizeDelta(c.sizeDelta);
        ExpectNear(child.Size(), c.size, c.name);
        ExpectNear(child.GetWorldCorners()[0], c.bottomLeft, c.name);
    }
}

TEST(RectTransform, SetSizeAccountsForStretchedAnchors) {
    RectTransform parent;
    parent.SetSizeDelta({400, 200});
    RectTransform child;
    child.SetParent(&parent);
    child.SetAnchors({0, 0}, {1, 0});
    child.SetSize({300, 50});
    EXPECT_EQ(child.SizeDelta(), (Vec2{-100, 50}));
    ExpectNear(child.Size(), {300, 50}, "size");
}

TEST(RectTransform, ScaleAndRotationCarryDownTheTree) {
    RectTransform parent;  // centred at (540, 960)
    parent.SetLocalScale({2, 2});
    parent.SetRotation(90);
    RectTransform child;
    child.SetParent(&parent);
    child.SetAnchoredPosition({10, 0});
    // 10 units right, doubled, then turned a quarter counter-clockwise: 20 units up.
    ExpectNear({child.WorldPosition().x, child.WorldPosition().y}, {540, 980}, "position");
    const auto corners = child.GetWorldCorners();
    // The child's bottom-left (-50, -50) lands at the lower right after the quarter turn.
    ExpectNear(corners[0], {640, 880}, "bottom-left corner");
}

TEST(RectTransform, WorldPositionRoundTripsThroughTheParent) {
    RectTransform parent;
    parent.SetAnchoredPosition({-100, 250});
    parent.SetLocalScale({0.5f, 1.5f});
    parent.SetRotation(30);
    RectTransform child;
    child.SetParent(&parent);
    child.SetAnchors({0, 1}, {0, 1});
    child.SetWorldPosition(Vec2{700, 300});
    ExpectNear({child.WorldPosition().x, child.WorldPosition().y}, {700, 300}, "set world");
    const Vec2 local = child.InverseTransformPoint({710, 300});
    ExpectNear(child.TransformPoint(local), {710, 300}, "round trip");
}

TEST(RectTransform, ContainsPointsInsideItsRotatedRectangleOnly) {
    RectTransform rect;
    rect.SetSizeDelta({200, 20});
    rect.SetRotation(90);  // now a tall, thin bar at the centre
    EXPECT_TRUE(rect.ContainsWorldPoint({540, 1050}));
    EXPECT_FALSE(rect.ContainsWorldPoint({630, 960}));
    rect.SetLocalScale({0, 0});
    EXPECT_FALSE(rect.ContainsWorldPoint({540, 960})) << "a collapsed rectangle covers nothing";
}

TEST(RectTransform, SettersReportOnlyRealChanges) {
    RectTransform rect;
    int changes = 0;
    rect.SetChangedCallback([&] { ++changes; });
    rect.SetAnchoredPosition({5, 5});
    rect.SetAnchoredPosition({5, 5});
    rect.SetSize({100, 100});  // already that size
    rect.SetRotation(0);
    rect.SetLocalScale({1.2f, 1.2f});
    EXPECT_EQ(changes, 2);
}

}  // namespace
