#include "game/scenes/bonus_level/bonus_level_scene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine_loop.h"
#include "engine/core/node.h"
#include "game/model/game_engine.h"
#include "game/support/ads_helper.h"
#include "game/support/constants.h"
#include "game/support/deployment_settings.h"
#include "game/support/progress.h"
#include "library/storage/pref_storage.h"
#include "sdk/applovin/max_sdk.h"
#include "sdk/outbox/outbox.h"
#include "services/remote_config.h"
#include "support/shipped_texts.h"
#include "support/temp_data_dir.h"
#include "support/test_input.h"

namespace zib::scenes {
namespace {

using appendix::Constants;
using appendix::Progress;
using Corvix::Storage::PrefStorage;
using Sdk::AppLovin::MaxSdk;

// The BonusLevel scene over the shipped English catalogue with advertising started, as the
// start scene leaves it, and a bonus time of 2 s.
class BonusLevelSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::UseShippedTexts("English");
        auto defaults = Constants::DefaultsRemoteConfig();
        defaults["time_bonus_level"] = 2;
        Vantrel::Services::RemoteConfig::SetDefaultsRemoteConfig(defaults);
        PrefStorage::SetInt(Constants::GAMES_COUNT, 1);
        MaxSdk::Reset();
        MaxSdk::SetInitializationDelayFrames(1);
        MaxSdk::SetLoadDelayFrames(1);
        Sdk::Outbox::SetRecording(true);
        appendix::DeploymentSettings::ReloadShipped();
        appendix::AdsHelper::InitializeAds();
        MaxSdk::DrainCallbacks();
        MaxSdk::DrainCallbacks();
        Sdk::Outbox::ClearRecorded();
        engine.Setup("English");
        engine.SelectPack(engine.Packs().front());
    }
    void TearDown() override {
        Sdk::Outbox::SetRecording(false);
        MaxSdk::Reset();
        TestSupport::ForgetShippedTexts();
    }

    int RewardedLoads() const {
        int loads = 0;
        for (const auto& record : Sdk::Outbox::Recorded("applovin")) {
            loads += record["call"] == "load" && record["format"] == "rewarded" &&
                             record["adUnitId"] == Constants::ADS_REWARDED_AD_PID()
                         ? 1
                         : 0;
        }
        return loads;
    }

    TestSupport::TempDataDir data;
    models::GameEngine& engine = models::GameEngine::Instance();
    Engine::EngineLoop loop;
    TestSupport::TestInput input{loop};
};

TEST_F(BonusLevelSceneTest, StartsTheNextBonusLevelWithTheRewardedAdLoadedAheadAndMovesOn) {
    const models::Pack& pack = engine.CurrentPack();
    BonusLevelScene::Build(loop.Root());
    // A fresh pack is moved on to its first bonus level, which starts at once.
    EXPECT_EQ(Progress::GetLevel(pack), Constants::LEVEL_COUNT_BETWEEN_BONUS_LEVEL);
    EXPECT_EQ(Progress::GetBonusLevel(pack), 1);
    EXPECT_EQ(engine.GetLevelType(), models::GameEngine::LevelType::Digit);
    EXPECT_EQ(RewardedLoads(), 1);

    // Lost and skipped: the next button plays the pack's second bonus level, one game on.
    loop.RunFor(4.25 + 2.0 + 2.25 + 0.5);
    input.Tap(*loop.Root().FindInDescendants("Skip button"));
    loop.RunFor(0.6);
    input.Tap(*loop.Root().FindInDescendants("Next button"));
    loop.RunFor(0.3);
    EXPECT_EQ(PrefStorage::GetInt(Constants::GAMES_COUNT), 2);
    EXPECT_EQ(Progress::GetBonusLevel(pack), 2);
    EXPECT_EQ(Progress::GetLevel(pack), 2 * Constants::LEVEL_COUNT_BETWEEN_BONUS_LEVEL);
    EXPECT_EQ(engine.GetLevelId(), pack.bonus_levels.at(1).id);
    EXPECT_TRUE(loop.Root().FindInDescendants("Digit level")->IsActiveSelf());
}

}  // namespace
}  // namespace zib::scenes
