#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/support/progress.h"
#include "game/support/remote_config_keys.h"
#include "game/support/virtual_currency.h"
#include "game/whole_game/game_session.h"
#include "game/whole_game/player.h"
#include "library/localize/localizer.h"
#include "sdk/applovin/max_sdk.h"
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

}  // namespace
