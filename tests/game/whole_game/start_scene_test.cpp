#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine_loop.h"
#include "engine/core/node.h"
#include "engine/device/application_lifecycle.h"
#include "engine/device/haptics.h"
#include "engine/scene/scene_manager.h"
#include "game/model/game_engine.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/start/start_controller.h"
#include "game/screens/behaviours/switch_toggle.h"
#include "game/screens/privacy/privacy_gate_panel_controller.h"
#include "game/support/ad_callback_pump.h"
#include "game/support/constants.h"
#include "game/support/privacy.h"
#include "game/whole_game/game_session.h"
#include "library/storage/pref_storage.h"
#include "platform/assets/asset_store.h"
#include "sdk/applovin/max_sdk.h"
#include "sdk/firebase/analytics.h"
#include "sdk/firebase/remote_config.h"
#include "services/remote_config.h"
#include "support/log_capture.h"
#include "support/test_input.h"

namespace {

using WholeGame::GameSession;
using zib::appendix::Constants;
using zib::appendix::Privacy;
using zib::controllers::scenes::StartController;
using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr int GateFrames = 15;  // a 0.25 s slide at 1/60 s per frame

// The game as main runs it, headless: the registered scenes on a loop with the ad callbacks
// pumped, opened on "Start", over a session's data folder and SDK stand-ins.
class StartSceneTest : public ::testing::Test {
protected:
    explicit StartSceneTest(Json remoteDocument = Json{{"reward_word_level", 20}})
        : session({"French", Privacy::Consent::Agree, Privacy::Consent::Agree,
                   std::move(remoteDocument)}) {}
    ~StartSceneTest() override {
        // The readiness check and the fetch end on their threads before the data folder goes.
        WaitForRemoteConfig();
        Sdk::Firebase::RemoteConfig::DefaultInstance().WaitForFetches();
    }

    void StoreConsents() {
        Privacy::SetConsent(Privacy::ConsentType::Ads, Privacy::Consent::Agree, false);
        Privacy::SetConsent(Privacy::ConsentType::Analytics, Privacy::Consent::Agree, false);
    }
    void Open() {
        zib::scenes::GameScenes::Register(scenes);
        scenes.Load(zib::scenes::GameScenes::FirstScene);
    }
    StartController& Controller() {
        StartController* controller = scenes.ActiveSceneRoot()->GetComponent<StartController>();
        EXPECT_NE(controller, nullptr) << "the active scene is " << scenes.ActiveSceneName();
        return *controller;
    }
    // Steps frames until "Home" is the active scene; the frames it took, or none.
    std::optional<int> FramesUntilHome(int limit = 30) {
        for (int frame = 1; frame <= limit; ++frame) {
            loop.Step();
            if (scenes.ActiveSceneName() == "Home") {
                return frame;
            }
        }
        return std::nullopt;
    }
    // Remote configuration starts when Firebase reports ready, on its worker thread.
    void WaitForRemoteConfig() {
        for (int i = 0; i < 500 && !Vantrel::Services::RemoteConfig::IsServiceAvailable(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    GameSession session;
    Engine::EngineLoop loop;
    Engine::SceneManager& scenes = loop.Service<Engine::SceneManager>();
    Engine::Connection adCallbacks = zib::appendix::AdCallbackPump::AttachTo(loop);
    TestSupport::TestInput input{loop};
};

TEST_F(StartSceneTest, FirstStartShowsTheGateAndLoadsOnlyOnceItHasClosed) {
    Open();
    loop.RunFrames(GateFrames + 5);
    zib::screens::PrivacyGatePanelController* gate = Controller().PrivacyGatePanel();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(Sdk::AppLovin::MaxSdk::IsInitialized());
    EXPECT_TRUE(zib::models::GameEngine::Instance().Packs().empty());
    EXPECT_EQ(scenes.ActiveSceneName(), "Start");

    input.Tap(gate->ageToggle->GetNode());
    input.Tap(*loop.Root().FindInDescendants("Accept"));
    EXPECT_TRUE(Privacy::HasChosenConsent());
    // Nothing starts while the gate slides out.
    loop.RunFrames(GateFrames - 1);
    EXPECT_FALSE(Controller().InitIsDone());
    const std::optional<int> home = FramesUntilHome();
    ASSERT_TRUE(home.has_value());
    EXPECT_TRUE(Sdk::AppLovin::MaxSdk::IsInitialized());
    EXPECT_FALSE(zib::models::GameEngine::Instance().Packs().empty());
    // The listener survived the change of scene.
    EXPECT_NE(scenes.SurvivorsRoot().Find("AppController"), nullptr);
}

TEST_F(StartSceneTest, StoredConsentsGoStraightToLoadingAndHomeComesAsSoonAsItIsReady) {
    StoreConsents();
    Open();
    loop.Step();
    EXPECT_EQ(Controller().PrivacyGatePanel(), nullptr);
    // The initialization finishes in its first step, before the scene load is ready.
    EXPECT_TRUE(Controller().InitIsDone());
    EXPECT_FALSE(Controller().HomeIsLoaded());
    // Ready after its load frames (counted from the first), activated on the next frame.
    const std::optional<int> home = FramesUntilHome();
    ASSERT_TRUE(home.has_value());
    EXPECT_EQ(1 + *home, Engine::SceneManager::LoadFrames + 1);
}

TEST_F(StartSceneTest, HapticsAreOffFromTheFirstScreenWhenStoredOff) {
    StoreConsents();
    Corvix::Storage::PrefStorage::SetBool(Constants::SETTINGS_HAPTICS, false);
    Open();
    loop.Step();
    EXPECT_FALSE(Engine::Haptics::IsEnabled());
}

TEST_F(StartSceneTest, ComingBackToTheForegroundResumesAnalyticsAndRefreshesRemoteValuesOnce) {
    StoreConsents();
    Open();
    ASSERT_TRUE(FramesUntilHome().has_value());
    WaitForRemoteConfig();
    Sdk::Firebase::RemoteConfig::DefaultInstance().WaitForFetches();
    GameSession::ClearSent();

    Engine::ApplicationLifecycle& lifecycle = loop.Service<Engine::ApplicationLifecycle>();
    lifecycle.SetPaused(true);
    loop.Step();
    EXPECT_EQ(GameSession::Sent("firebase_remote_config"), std::vector<Json>{});
    EXPECT_EQ(GameSession::Sent("facebook"), std::vector<Json>{});
    lifecycle.SetPaused(false);
    loop.Step();
    Sdk::Firebase::RemoteConfig::DefaultInstance().WaitForFetches();
    const std::vector<Json> remote = GameSession::Sent("firebase_remote_config");
    ASSERT_FALSE(remote.empty());
    EXPECT_EQ(remote.front(), (Json{{"call", "fetch"}, {"cache_expiration_seconds", 3600}}));
    EXPECT_EQ(std::count(remote.begin(), remote.end(), remote.front()), 1);
    EXPECT_EQ(
        GameSession::Sent("facebook"),
        std::vector<Json>{(Json{{"event", "fb_mobile_activate_app"}, {"advertiser_id", true}})});
}

TEST_F(StartSceneTest, ConsentChangesReachAnalyticsAndAdvertisingAtOnce) {
    StoreConsents();
    Open();
    ASSERT_TRUE(FramesUntilHome().has_value());
    WaitForRemoteConfig();
    ASSERT_TRUE(Sdk::Firebase::Analytics::IsAnalyticsCollectionEnabled());
    ASSERT_EQ(Sdk::AppLovin::MaxSdk::HasUserConsent(), std::optional<bool>(true));

    // As the privacy panel of the settings saves: both announced, advertising first.
    Privacy::SetConsent(Privacy::ConsentType::Ads, Privacy::Consent::Disagree, true);
    EXPECT_EQ(Sdk::AppLovin::MaxSdk::HasUserConsent(), std::optional<bool>(false));
    EXPECT_TRUE(Sdk::Firebase::Analytics::IsAnalyticsCollectionEnabled());
    Privacy::SetConsent(Privacy::ConsentType::Analytics, Privacy::Consent::Disagree, true);
    EXPECT_FALSE(Sdk::Firebase::Analytics::IsAnalyticsCollectionEnabled());
    Privacy::SetConsent(Privacy::ConsentType::Analytics, Privacy::Consent::Agree, true);
    EXPECT_TRUE(Sdk::Firebase::Analytics::IsAnalyticsCollectionEnabled());
}

// An assets folder like the shipped one whose level catalogue is missing or broken.
class BrokenCatalogueTest : public StartSceneTest {
protected:
    BrokenCatalogueTest()
        : _assets(session.DataDirectory().parent_path() /
                  (session.DataDirectory().filename().string() + "-assets")) {
        const fs::path shipped = Platform::AssetStore::Root();
        fs::create_directories(_assets);
        for (const char* folder : {"Localizations", "UI", "Settings", "Emojis"}) {
            fs::create_directory_symlink(shipped / folder, _assets / folder);
        }
        Platform::AssetStore::SetRoot(_assets);
    }
    ~BrokenCatalogueTest() override {
        Platform::AssetStore::SetRoot({});
        fs::remove_all(_assets);
    }
    fs::path PutBrokenCatalogue() {
        const fs::path file = _assets / "Datas" / "French" / "packs.json";
        fs::create_directories(file.parent_path());
        fs::copy_file(
            fs::path(__FILE__).parent_path() / "fixtures" / "broken_catalogue" / "packs.json",
            file);
        return file;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    fs::path _assets;
};

TEST_F(BrokenCatalogueTest, StartScreenSaysWhatIsWrongAndChangesNothingStored) {
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "broken catalogue" : "no catalogue");
        const fs::path file = present ? PutBrokenCatalogue() : fs::path();
        const std::string before = present ? Read(file) : "";
        StoreConsents();
        Corvix::Storage::PrefStorage::SetInt(Constants::COINS_KEY, 1234);
        TestSupport::LogCapture log;
        Open();
        EXPECT_FALSE(FramesUntilHome(60).has_value()) << "home never replaces the start screen";
        StartController& controller = Controller();
        EXPECT_TRUE(controller.CatalogueFailed());
        EXPECT_TRUE(controller.catalogueError->IsActiveSelf());
        EXPECT_FALSE(controller.loadingViews->IsActiveSelf());
        EXPECT_TRUE(controller.HomeIsLoaded());

        const std::vector<std::string> errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u);
        const std::string& error = errors.front();
        EXPECT_NE(error.find(present ? file.string() : "Datas/French/packs.json"),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find(present ? "parse error" : "No data file for locale 'French'."),
                  std::string::npos)
            << error;
        EXPECT_EQ(Corvix::Storage::PrefStorage::GetInt(Constants::COINS_KEY), 1234);
        EXPECT_TRUE(Privacy::HasChosenConsent());
        if (present) {
            EXPECT_EQ(Read(file), before);
            fs::remove(file);
        }
    }
}

}  // namespace
