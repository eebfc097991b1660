#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/haptics.h"
#include "game/support/constants.h"
#include "game/support/progress.h"
#include "game/support/remote_config_keys.h"
#include "game/support/virtual_currency.h"
#include "game/whole_game/game_session.h"
#include "game/whole_game/player.h"
#include "library/localize/localizer.h"
#include "library/storage/pref_storage.h"
#include "sdk/applovin/max_sdk.h"
#include "sdk/firebase/app.h"
#include "services/remote_config.h"

namespace {

using Vantrel::Services::RemoteConfig;
using WholeGame::GameSession;
using WholeGame::Player;
using zib::appendix::Privacy;
using zib::appendix::RemoteConfigKeys;
using zib::appendix::VirtualCurrency;
using Json = nlohmann::json;

TEST(StartUpTest, ServicesComeUpWithTheStoredChoicesAndTheFetchedValues) {
    struct Case {
        const char* name;
        Privacy::Consent analytics;
        Privacy::Consent ads;
        Json remoteDocument;
        int reward;                     // what the first solved level pays
        std::vector<Json> facebook;     // sent during start-up
        std::vector<Json> remoteCalls;  // to the remote configuration service
    };
    const Json activation = {{"event", "fb_mobile_activate_app"}, {"advertiser_id", true}};
    const Json fetch = {{"call", "fetch"}, {"cache_expiration_seconds", 3600}};
    const Json activate = {{"call", "activate"}};
    const std::vector<Case> cases = {
        {"fetched reward",
         Privacy::Consent::Agree,
         Privacy::Consent::Agree,
         Json{{"reward_word_level", 20}},
         20,
         {activation},
         {fetch, activate}},
        // A failed fetch leaves the defaults; nothing is activated.
        {"no remote document",
         Privacy::Consent::Agree,
         Privacy::Consent::Disagree,
         nullptr,
         10,
         {activation},
         {fetch}},
        // Remote tuning does not depend on the analytics choice.
        {"analytics refused",
         Privacy::Consent::Disagree,
         Privacy::Consent::Agree,
         Json{{"reward_word_level", 20}},
         20,
         {},
         {fetch, activate}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession session({"French", c.analytics, c.ads, c.remoteDocument});
        session.Start();

        EXPECT_TRUE(Privacy::HasChosenConsent());
        EXPECT_EQ(Privacy::GetConsent(Privacy::ConsentType::Analytics), c.analytics);
        EXPECT_EQ(Corvix::Localize::Localizer::Instance().CurrentLocale(), "French");
        EXPECT_FALSE(session.Engine().Packs().empty());
        EXPECT_TRUE(RemoteConfig::IsServiceAvailable());
        // Keys the document leaves out keep their defaults.
        EXPECT_EQ(RemoteConfig::GetInt(RemoteConfigKeys::kTimeBonusLevel), 60);
        EXPECT_EQ(GameSession::Sent("firebase_remote_config"), c.remoteCalls);
        EXPECT_EQ(GameSession::Sent("facebook"), c.facebook);
        EXPECT_EQ(GameSession::Sent("firebase"), std::vector<Json>{});
        EXPECT_EQ(GameSession::Sent("gameanalytics"), std::vector<Json>{});
        EXPECT_TRUE(Sdk::AppLovin::MaxSdk::IsInitialized());
        EXPECT_EQ(Sdk::AppLovin::MaxSdk::HasUserConsent(), c.ads == Privacy::Consent::Agree);

        session.OpenPack("pack_animals");
        session.Engine().StartLevel();
        Player(session.Engine()).SolveLevel(false);
        EXPECT_EQ(VirtualCurrency::GetCoins(), 2000 + c.reward);
    }
}

TEST(StartUpTest, HapticsFollowTheStoredSetting) {
    struct Case {
        std::optional<bool> stored;  // absent: never set
        bool enabled;
    };
    for (const Case& c : {Case{std::nullopt, true}, Case{false, false}, Case{true, true}}) {
        GameSession session({"French", Privacy::Consent::Agree, Privacy::Consent::Agree, nullptr});
        if (c.stored) {
            Corvix::Storage::PrefStorage::SetBool(zib::appendix::Constants::SETTINGS_HAPTICS,
                                                  *c.stored);
        }
        session.Start();
        EXPECT_EQ(Engine::Haptics::IsEnabled(), c.enabled)
            << (c.stored ? (*c.stored ? "stored on" : "stored off") : "never stored");
    }
}

// The game does not wait for the analytics readiness or the remote fetch: levels are played
// while both finish on their worker threads (ThreadSanitizer watches this one).
TEST(StartUpTest, PlayGoesOnWhileTheServicesComeUpOnTheirThreads) {
    GameSession session({"French", Privacy::Consent::Agree, Privacy::Consent::Agree,
                         Json{{"reward_word_level", 20}}});
    Sdk::Firebase::App::HoldDependencyChecks(true);
    session.Start(false);
    session.OpenPack("pack_animals");
    Player player(session.Engine());

    auto playWordLevel = [&] {
        const int coins = VirtualCurrency::GetCoins();
        session.Engine().StartLevel();
        player.SolveLevel(false);
        return VirtualCurrency::GetCoins() - coins;
    };
    // Until the check reports, remote values are the defaults and Firebase hears nothing.
    EXPECT_EQ(playWordLevel(), 10);
    EXPECT_EQ(GameSession::Sent("firebase"), std::vector<Json>{});

    Sdk::Firebase::App::HoldDependencyChecks(false);
    std::vector<int> rewards;
    for (int level = 1; level < 5; ++level) {
        rewards.push_back(playWordLevel());
    }
    // Each level paid the default or the fetched reward, and once fetched it stays.
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        EXPECT_TRUE(rewards[i] == 10 || rewards[i] == 20) << rewards[i];
        if (i > 0 && rewards[i - 1] == 20) {
            EXPECT_EQ(rewards[i], 20);
        }
    }
    session.WaitForServices();
    session.Engine().StartLevel();  // the bonus level
    player.FindNumber(false);
    GameSession::ClearSent();
    EXPECT_EQ(playWordLevel(), 20);
    // Once ready, Firebase hears every level.
    const std::vector<Json> sent = GameSession::Sent("firebase");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front()["event"], "classic_level_start");
    EXPECT_EQ(sent.front()["parameters"][0]["value"], "pack_animals_5");
}

}  // namespace
