#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/engine_loop.h"
#include "engine/scene/scene_manager.h"
#include "services/utilities/main_thread_dispatcher.h"
#include "services/utilities/singleton.h"

namespace {

struct Probe : Vantrel::Utilities::Singleton<Probe> {
    static constexpr std::string_view TypeName = "Tests.Probe";
};

struct Found : Vantrel::Utilities::Singleton<Found> {
    static constexpr std::string_view TypeName = "Tests.Found";
};

struct Leaving : Vantrel::Utilities::Singleton<Leaving> {
    static constexpr std::string_view TypeName = "Tests.Leaving";
};

TEST(Singleton, CreatesOneSurvivingInstanceAndNoneAfterShutdown) {
    {
        Engine::EngineLoop loop;
        auto& scenes = loop.Service<Engine::SceneManager>();
        scenes.Register("Start", [](Engine::Node&) {});
        scenes.Register("Home", [](Engine::Node&) {});
        scenes.Load("Start");

        Probe* first = Probe::Instance();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(Probe::Instance(), first);
        EXPECT_EQ(first->GetNode().Name(), "singleton_Tests.Probe");

        scenes.Load("Home");
        loop.RunFrames(2);
        EXPECT_EQ(Probe::Instance(), first) << "kept across the scene change";
        EXPECT_EQ(loop.Root().GetComponentInChildren<Probe>(), first);
    }
    // The loop's teardown destroyed the instance: the run is over, nothing new is made.
    Engine::EngineLoop later;
    EXPECT_EQ(Probe::Instance(), nullptr);
    EXPECT_EQ(later.Root().GetComponentInChildren<Probe>(), nullptr);
}

TEST(Singleton, AdoptsALiveComponentAlreadyInTheScene) {
    Engine::EngineLoop loop;
    Found& placed = loop.Root().AddChild("placed by the scene").AddComponent<Found>();
    EXPECT_EQ(Found::Instance(), &placed);
    EXPECT_EQ(loop.Root().FindInDescendants("singleton_Tests.Found"), nullptr);
}

TEST(Singleton, DispatcherIsNamedByItsFullTypeName) {
    Engine::EngineLoop loop;
    auto* dispatcher = Vantrel::Utilities::MainThreadDispatcher::Instance();
    ASSERT_NE(dispatcher, nullptr);
    dispatcher->Warmup();
    EXPECT_EQ(dispatcher->GetNode().Name(), "singleton_Vantrel.Utilities.MainThreadDispatcher");
}

TEST(Singleton, PassesOverAComponentWhoseNodeIsBeingDestroyed) {
    Engine::EngineLoop loop;
    Engine::Node& oldScene = loop.Root().AddChild("old scene");
    oldScene.AddChild("placed").AddComponent<Leaving>();
    oldScene.Destroy();  // gone at the end of this frame, as at a scene change
    Leaving* instance = Leaving::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetNode().Name(), "singleton_Tests.Leaving");
    loop.Step();
    EXPECT_EQ(Leaving::Instance(), instance) << "the old component's end is not the instance's";
}

}  // namespace
