#include "engine/render/clip_stack.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Engine {
namespace {

TEST(ClipStackTest, NestedClipsIntersectAndPopRestores) {
    ClipStack clips;
    EXPECT_FALSE(clips.Current().has_value());
    clips.Push({0, 0, 100, 100});
    clips.Push({50, -20, 100, 60});
    EXPECT_EQ(*clips.Current(), (Rect{50, 0, 50, 40}));
    clips.Push({500, 500, 10, 10});  // disjoint: nothing may be drawn
    EXPECT_EQ(clips.Current()->width, 0.0f);
    EXPECT_EQ(clips.Current()->height, 0.0f);
    clips.Pop();
    clips.Pop();
    EXPECT_EQ(*clips.Current(), (Rect{0, 0, 100, 100}));
    clips.Pop();
    EXPECT_THROW(clips.Pop(), std::logic_error);
}

}  // namespace
}  // namespace Engine
