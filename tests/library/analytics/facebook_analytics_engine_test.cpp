#include "library/analytics/facebook_analytics_engine.h"

#include "sdk_recording.h"

namespace {

using Corvix::Analytics::Consent;
using Corvix::Analytics::Facebook::FacebookAnalyticsEngine;
using Sdk::Facebook::FacebookSdk;

class FacebookAnalyticsEngineTest : public AnalyticsTesting::SdkRecording {
protected:
    std::vector<std::string> _reported;
    FacebookAnalyticsEngine::InitializationCallback Record() {
        return [this](const std::string& engineID) { _reported.push_back(engineID); };
    }
    // Initialized and consenting, with nothing recorded yet.
    void StartSending() {
        _engine.Setup(Consent::Agree, Record());
        _engine.SetAnalyticsConsent(Consent::Agree);
        Sdk::Outbox::ClearRecorded();
    }

    FacebookAnalyticsEngine _engine;
};

TEST_F(FacebookAnalyticsEngineTest, SetupInitializesActivatesAndReports) {
    _engine.Setup(Consent::Agree, Record());
    EXPECT_TRUE(FacebookSdk::IsInitialized());
    EXPECT_EQ(Events(Facebook()), std::vector<std::string>{"fb_mobile_activate_app"});
    EXPECT_EQ(_reported, std::vector<std::string>{"facebook_analytics"});

    // A second engine finds the SDK already initialized and reports at once.
    FacebookAnalyticsEngine second;
    second.Setup(Consent::Agree, Record());
    EXPECT_EQ(Facebook().size(), 2u);
    EXPECT_EQ(_reported.size(), 2u);
}

// The SDK activates the app as soon as it is initialized, before the façade hears of it and
// applies the consent: a player who refused must not be announced by that activation.
TEST_F(FacebookAnalyticsEngineTest, RefusalGivenAtSetupHoldsBackTheFirstActivation) {
    _engine.Setup(Consent::Disagree, Record());
    EXPECT_EQ(_reported, std::vector<std::string>{"facebook_analytics"});
    EXPECT_FALSE(FacebookSdk::IsAutoLogAppEventsEnabled());
    EXPECT_FALSE(FacebookSdk::IsAdvertiserIDCollectionEnabled());
    EXPECT_TRUE(Facebook().empty());
}

TEST_F(FacebookAnalyticsEngineTest, SilentUntilAConsentIsApplied) {
    _engine.Setup(Consent::Agree, {});
    Sdk::Outbox::ClearRecorded();
    _engine.LogEvent("details_clicked", "level_id", "a1");
    _engine.LogTutorialBegin();
    EXPECT_TRUE(Facebook().empty());

    _engine.SetAnalyticsConsent(Consent::Unknown);
    _engine.LogTutorialBegin();
    EXPECT_EQ(Events(Facebook()), std::vector<std::string>{"tutorial_begin"});
}

TEST_F(FacebookAnalyticsEngineTest, FailedInitializationWarnsAndReportsNothing) {
    FacebookSdk::SimulateInitializationFailure(true);
    _engine.Setup(Consent::Agree, Record());
    EXPECT_TRUE(_reported.empty());
    EXPECT_EQ(_log.Warnings(), std::vector<std::string>{"Failed to Initialize the Facebook SDK"});
    EXPECT_TRUE(Facebook().empty());

    // A resume tries again; success activates but reports to nobody, so no consent comes
    // from the façade and the engine stays silent.
    FacebookSdk::SimulateInitializationFailure(false);
    _engine.OnResume();
    EXPECT_TRUE(FacebookSdk::IsInitialized());
    EXPECT_TRUE(_reported.empty());
    EXPECT_EQ(Events(Facebook()), std::vector<std::string>{"fb_mobile_activate_app"});
    _engine.LogTutorialBegin();
    EXPECT_EQ(Facebook().size(), 1u);

    _engine.OnResume();
    EXPECT_EQ(Events(Facebook()),
              (std::vector<std::string>{"fb_mobile_activate_app", "fb_mobile_activate_app"}));
}

TEST_F(FacebookAnalyticsEngineTest, EventsBecomeAppEvents) {
    StartSending();
    _engine.LogEvent("letter_joker_used", "level", "animals_3");
    _engine.LogEvent("game_end_reached", "games", 12);
    _engine.LogEvent("bonus_level_end", {{"level", "animals_0"}, {"success", false}, {"t", 1.5}});
    _engine.LogEarnVirtualCurrency("coins", 10, "reward", "word.level.complete");
    _engine.LogSpendVirtualCurrency("coins", 50, "joker", "letter");
    _engine.LogTutorialBegin();
    _engine.LogTutorialComplete();

    const auto parsed = [](const char* text) { return nlohmann::json::parse(text); };
    const std::vector<nlohmann::json> expected{
        parsed(R"({"event": "letter_joker_used", "parameters": {"level": "animals_3"}})"),
        parsed(R"({"event": "game_end_reached", "parameters": {"games": 12}})"),
        parsed(R"({"event": "bonus_level_end",
                   "parameters": {"level": "animals_0", "success": "False", "t": 1.5}})"),
        parsed(R"({"event": "earn_credits", "value_to_sum": 10.0, "parameters": {}})"),
        parsed(R"({"event": "fb_mobile_spent_credits", "value_to_sum": 50.0, "parameters": {}})"),
        parsed(R"({"event": "tutorial_begin", "parameters": {}})"),
        parsed(R"({"event": "fb_mobile_tutorial_completion", "parameters": {}})"),
    };
    auto recorded = Facebook();
    for (auto& record : recorded) {
        EXPECT_EQ(record["advertiser_id"], true);
        record.erase("advertiser_id");
    }
    EXPECT_EQ(recorded, expected);
}

TEST_F(FacebookAnalyticsEngineTest, DisagreeTurnsOffBothSwitchesAndSilencesTheEngine) {
    StartSending();
    _engine.SetAnalyticsConsent(Consent::Disagree);
    EXPECT_FALSE(FacebookSdk::IsAutoLogAppEventsEnabled());
    EXPECT_FALSE(FacebookSdk::IsAdvertiserIDCollectionEnabled());
    _engine.LogEvent("e", {{"level", "a_0"}});
    _engine.LogEarnVirtualCurrency("coins", 10, "reward", "word.level.complete");
    _engine.OnResume();
    EXPECT_TRUE(Facebook().empty());

    _engine.SetAnalyticsConsent(Consent::Agree);
    EXPECT_TRUE(FacebookSdk::IsAutoLogAppEventsEnabled());
    EXPECT_TRUE(FacebookSdk::IsAdvertiserIDCollectionEnabled());
}

}  // namespace
