#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine_loop.h"
#include "engine/routine/routines.h"

namespace {

using Engine::EndOfFrame;
using Engine::NextFrame;
using Engine::Routine;
using Engine::Seconds;
using Engine::WaitUntil;
using Journal = std::vector<std::string>;

std::string At(const Engine::EngineLoop& loop, const std::string& what) {
    return what + "@" + std::to_string(loop.FrameCount());
}

Routine Steps(Engine::EngineLoop* loop, Journal* journal, const bool* flag) {
    journal->push_back(At(*loop, "start"));
    co_await NextFrame();
    journal->push_back(At(*loop, "next frame"));
    co_await Seconds(0.25);
    journal->push_back(At(*loop, "quarter second"));
    co_await EndOfFrame();
    journal->push_back(At(*loop, "end of frame"));
    co_await EndOfFrame();
    journal->push_back(At(*loop, "next end of frame"));
    co_await WaitUntil([flag] { return *flag; });
    journal->push_back(At(*loop, "flag"));
}

Routine Forever(Journal* journal) {
    for (;;) {
        journal->push_back("tick");
        co_await NextFrame();
    }
}

Routine Child(Engine::EngineLoop* loop, Journal* journal) {
    journal->push_back(At(*loop, "child start"));
    co_await NextFrame();
    co_await NextFrame();
    journal->push_back(At(*loop, "child end"));
}

Routine Parent(Engine::EngineLoop* loop, Journal* journal) {
    journal->push_back(At(*loop, "parent start"));
    co_await Child(loop, journal);
    journal->push_back(At(*loop, "parent resumed"));
}

Routine HideOwnNode(Engine::Node* node, Journal* journal) {
    co_await NextFrame();
    node->Hide();
    journal->push_back("hid itself");
    co_await NextFrame();
    journal->push_back("never");
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("broken step");
}

struct RoutinesTest : ::testing::Test {
    Engine::EngineLoop loop;
    Engine::Routines& routines = loop.Service<Engine::Routines>();
    Engine::Node& node = loop.Root().AddChild("node");
    Journal journal;
};

TEST_F(RoutinesTest, WaitsEndOnTheExpectedFrames) {
    // An Update that writes into the journal shows where end-of-frame waits land.
    struct Marker : Engine::Component {
        Journal* journal;
        void Update(float) override {
            if (Loop().FrameCount() == 16) {
                journal->push_back(At(Loop(), "update"));
            }
        }
    };
    node.AddComponent<Marker>().journal = &journal;
    bool flag = false;
    const int id = routines.Start(node, Steps(&loop, &journal, &flag));
    EXPECT_EQ(journal, Journal{"start@0"}) << "a routine runs at once up to its first wait";
    loop.RunFrames(30);
    flag = true;
    loop.RunFrames(2);
    EXPECT_EQ(journal, (Journal{"start@0", "next frame@1", "update@16", "quarter second@16",
                                "end of frame@16", "next end of frame@17", "flag@31"}));
    EXPECT_FALSE(routines.IsRunning(id));
}

TEST_F(RoutinesTest, StopsWhenItsNodeIsHiddenOrDestroyed) {
    struct Case {
        const char* name;
        std::function<void(Engine::Node&)> end;
        std::size_t ticks;
    };
    // Destroy waits for the end of the frame, so the routine still ticks in that frame.
    const Case cases[] = {
        {"hidden", [](Engine::Node& n) { n.Hide(); }, 3},
        {"parent hidden", [](Engine::Node& n) { n.Parent()->Hide(); }, 3},
        {"destroyed", [](Engine::Node& n) { n.Destroy(); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::EngineLoop caseLoop;
        Engine::Node& owner = caseLoop.Root().AddChild("panel").AddChild("owner");
        Journal ticks;
        auto& caseRoutines = caseLoop.Service<Engine::Routines>();
        const int id = caseRoutines.Start(owner, Forever(&ticks));
        caseLoop.RunFrames(2);
        c.end(owner);
        caseLoop.RunFrames(2);
        EXPECT_EQ(ticks.size(), c.ticks);
        EXPECT_FALSE(caseRoutines.IsRunning(id));
        if (c.ticks == 3) {  // the node is still there to be shown again
            owner.Parent()->Show();
            owner.Show();
            caseLoop.RunFrames(3);
            EXPECT_EQ(ticks.size(), c.ticks) << "showing again does not bring the routine back";
        }
    }
}

TEST_F(RoutinesTest, StopByIdAndStopAll) {
    Journal other;
    const int first = routines.Start(node, Forever(&journal));
    routines.Start(node, Forever(&other));
    EXPECT_TRUE(routines.Stop(first));
    EXPECT_FALSE(routines.Stop(first));
    loop.RunFrames(2);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(other.size(), 3u);
    routines.StopAll();
    loop.RunFrames(2);
    EXPECT_EQ(other.size(), 3u);
    EXPECT_EQ(routines.RunningCount(), 0u);
}

TEST_F(RoutinesTest, RoutineThatHidesItsOwnNodeEndsCleanly) {
    routines.Start(node, HideOwnNode(&node, &journal));
    loop.RunFrames(3);
    EXPECT_EQ(journal, Journal{"hid itself"});
    EXPECT_EQ(routines.RunningCount(), 0u);
}

TEST_F(RoutinesTest, AwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
    routines.Start(node, Parent(&loop, &journal));
    loop.RunFrames(4);
    EXPECT_EQ(journal,
              (Journal{"parent start@0", "child start@0", "child end@2", "parent resumed@2"}));
    EXPECT_EQ(routines.RunningCount(), 0u);
}

TEST_F(RoutinesTest, RefusesAnInactiveOwnerAndReportsABrokenStep) {
    node.Hide();
    EXPECT_THROW(routines.Start(node, Forever(&journal)), std::logic_error);
    EXPECT_TRUE(journal.empty());
    node.Show();
    routines.Start(node, Throws());
    EXPECT_THROW(loop.Step(), std::runtime_error);
    EXPECT_EQ(routines.RunningCount(), 0u);
}

TEST_F(RoutinesTest, TimersFireOnceOrRepeatWithAChangeableInterval) {
    std::vector<std::uint64_t> once, repeating;
    routines.After(node, 0.75, [&] { once.push_back(loop.FrameCount()); });
    int timer = 0;
    timer = routines.Every(node, 1.0, 1.0, [&] {
        repeating.push_back(loop.FrameCount());
        routines.SetInterval(timer, 2.0);
    });
    loop.RunFor(5.5);
    EXPECT_EQ(once, std::vector<std::uint64_t>{45});
    EXPECT_EQ(repeating, (std::vector<std::uint64_t>{60, 180, 300}));
    EXPECT_TRUE(routines.CancelTimer(timer));
    loop.RunFor(3.0);
    EXPECT_EQ(repeating.size(), 3u);
}

TEST_F(RoutinesTest, TimersStopWithTheirNode) {
    int fired = 0;
    routines.After(node, 0.5, [&] { ++fired; });
    routines.Every(node, 0.1, 0.1, [&] { ++fired; });
    node.Destroy();
    loop.RunFor(1.0);
    EXPECT_EQ(fired, 0);
}

TEST_F(RoutinesTest, TimersStopWhenTheirNodeIsHiddenOrAllIsStopped) {
    struct Case {
        const char* name;
        std::function<void(Engine::Routines&, Engine::Node&)> end;
    };
    const Case cases[] = {
        {"hidden", [](Engine::Routines&, Engine::Node& n) { n.Hide(); }},
        {"parent hidden", [](Engine::Routines&, Engine::Node& n) { n.Parent()->Hide(); }},
        {"stop all", [](Engine::Routines& r, Engine::Node&) { r.StopAll(); }},
        // Made on a node that was already hidden: it never saw the node go inactive.
        {"made while hidden", [](Engine::Routines&, Engine::Node&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::EngineLoop caseLoop;
        Engine::Node& owner = caseLoop.Root().AddChild("panel").AddChild("shine");
        auto& caseRoutines = caseLoop.Service<Engine::Routines>();
        if (std::string(c.name) == "made while hidden") {
            owner.Hide();
        }
        int ticks = 0;
        const int once = caseRoutines.After(owner, 0.5, [&] { ++ticks; });
        const int repeating = caseRoutines.Every(owner, 0.1, 0.1, [&] { ++ticks; });
        c.end(caseRoutines, owner);
        caseLoop.RunFor(1.0);
        EXPECT_EQ(ticks, 0);
        EXPECT_FALSE(caseRoutines.IsTimerRunning(once));
        EXPECT_FALSE(caseRoutines.IsTimerRunning(repeating));
    }
}

}  // namespace
