#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine_loop.h"
#include "support/hook_recorder.h"

namespace {

using Journal = std::vector<std::string>;
using TestSupport::HookRecorder;

struct LifecycleTest : ::testing::Test {
    Journal journal;  // outlives the loop, whose teardown still writes to it
    Engine::EngineLoop loop;

    HookRecorder& Record(Engine::Node& node, const std::string& tag) {
        return node.AddComponent<HookRecorder>(journal, tag);
    }
};

TEST_F(LifecycleTest, FollowsTheFixedOrderFromCreationToDestroy) {
    Engine::Node& parent = loop.Root().AddChild("parent");
    Record(parent, "parent");
    Engine::Node& child = parent.AddChild("child");
    Record(child, "child");
    EXPECT_EQ(journal,
              (Journal{"parent:Awake", "parent:OnEnable", "child:Awake", "child:OnEnable"}));

    journal.clear();
    loop.Step();
    // Started children first, updated parents first.
    EXPECT_EQ(journal, (Journal{"child:Start", "parent:Start", "parent:Update", "child:Update"}));

    journal.clear();
    loop.Step();
    EXPECT_EQ(journal, (Journal{"parent:Update", "child:Update"}));

    journal.clear();
    parent.Destroy();
    EXPECT_TRUE(journal.empty()) << "destroy waits for the end of the frame";
    loop.Step();
    EXPECT_EQ(journal, (Journal{"parent:Update", "child:Update", "child:OnDisable",
                                "parent:OnDisable", "child:OnDestroy", "parent:OnDestroy"}));
    EXPECT_EQ(loop.Root().Find("parent"), nullptr);
}

TEST_F(LifecycleTest, HiddenNodeWakesOnFirstShowAndStartsOnlyOnce) {
    Engine::Node& panel = loop.Root().AddChild("panel");
    panel.Hide();
    Engine::Node& button = panel.AddChild("button");
    Record(button, "button");
    loop.Step();
    EXPECT_TRUE(journal.empty()) << "nothing runs under a hidden parent";

    panel.Show();
    loop.Step();
    panel.Hide();
    panel.Show();
    loop.Step();
    EXPECT_EQ(journal, (Journal{"button:Awake", "button:OnEnable", "button:Start", "button:Update",
                                "button:OnDisable", "button:OnEnable", "button:Update"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButItsNodeKeepsRunning) {
    Engine::Node& node = loop.Root().AddChild("node");
    HookRecorder& a = Record(node, "a");
    Record(node, "b");
    loop.Step();
    journal.clear();

    a.SetEnabled(false);
    loop.Step();
    a.SetEnabled(true);
    EXPECT_EQ(journal, (Journal{"a:OnDisable", "b:Update", "a:OnEnable"}));
}

TEST_F(LifecycleTest, NodeNeverShownIsDestroyedWithoutHooks) {
    Engine::Node& node = loop.Root().AddChild("hidden");
    node.Hide();
    Record(node, "hidden");
    node.Destroy();
    loop.Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(LifecycleTest, DestroyFromACallbackLeavesTheCallerAliveUntilTheFrameEnds) {
    Engine::Node& panel = loop.Root().AddChild("panel");
    Engine::Node& closeButton = panel.AddChild("close");
    HookRecorder& button = Record(closeButton, "close");
    Record(panel.AddChild("title"), "title");
    loop.Step();
    journal.clear();

    // The button closes its own panel while it runs, then goes on using itself.
    button.onUpdate = [&] {
        panel.Destroy();
        journal.push_back("still " + button.GetNode().Name());
    };
    loop.Step();
    EXPECT_EQ(journal, (Journal{"close:Update", "still close", "title:Update", "title:OnDisable",
                                "close:OnDisable", "title:OnDestroy", "close:OnDestroy"}));
    EXPECT_EQ(loop.Root().ChildCount(), 0u);
}

TEST_F(LifecycleTest, OnDestroyMayDestroyOtherNodesInTheSamePhase) {
    Engine::Node& first = loop.Root().AddChild("first");
    Engine::Node& second = loop.Root().AddChild("second");
    Record(first, "first").onDestroy = [&] { second.Destroy(); };
    Record(second, "second");
    loop.Step();
    journal.clear();

    first.Destroy();
    first.Destroy();  // twice is harmless
    loop.Step();
    EXPECT_EQ(journal, (Journal{"first:Update", "second:Update", "first:OnDisable",
                                "first:OnDestroy", "second:OnDisable", "second:OnDestroy"}));
    EXPECT_EQ(loop.Root().ChildCount(), 0u);
}

TEST_F(LifecycleTest, ChangesDuringUpdateDoNotDisturbTheWalk) {
    Engine::Node& a = loop.Root().AddChild("a");
    Engine::Node& b = loop.Root().AddChild("b");
    Engine::Node& c = loop.Root().AddChild("c");
    HookRecorder& recorderA = Record(a, "a");
    Record(b, "b");
    Record(c, "c");
    loop.Step();
    journal.clear();

    // While the walk is at a: move c first, put b under c, hide c, and add a new node.
    bool done = false;
    recorderA.onUpdate = [&] {
        if (std::exchange(done, true)) {
            return;
        }
        c.SendToBack();
        b.SetParent(c);
        c.Hide();
        Record(loop.Root().AddChild("late"), "late");
    };
    loop.Step();
    EXPECT_EQ(journal,
              (Journal{"a:Update", "b:OnDisable", "c:OnDisable", "late:Awake", "late:OnEnable"}));
    journal.clear();
    loop.Step();
    EXPECT_EQ(journal, (Journal{"late:Start", "a:Update", "late:Update"}));
}

TEST_F(LifecycleTest, ClosingTheLoopDisablesAndDestroysEverything) {
    journal.clear();
    {
        Engine::EngineLoop inner;
        EXPECT_EQ(Engine::EngineLoop::Current(), &inner);
        Record(inner.Root().AddChild("n"), "n");
    }
    EXPECT_EQ(Engine::EngineLoop::Current(), &loop);
    EXPECT_EQ(journal, (Journal{"n:Awake", "n:OnEnable", "n:OnDisable", "n:OnDestroy"}));
}

// Loops may end in any order (tests and tools keep several); the current one is always the
// newest that is still alive, never one already destroyed.
TEST(EngineLoopCurrent, IsTheNewestLiveLoopWhateverOrderLoopsEnd) {
    auto first = std::make_unique<Engine::EngineLoop>();
    auto second = std::make_unique<Engine::EngineLoop>();
    auto third = std::make_unique<Engine::EngineLoop>();
    EXPECT_EQ(Engine::EngineLoop::Current(), third.get());
    second.reset();
    EXPECT_EQ(Engine::EngineLoop::Current(), third.get());
    third.reset();
    EXPECT_EQ(Engine::EngineLoop::Current(), first.get());
    first.reset();
    EXPECT_EQ(Engine::EngineLoop::Current(), nullptr);
}

}  // namespace
