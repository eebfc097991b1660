#include "library/analytics/game_analytics_engine.h"

#include <limits>

#include "sdk_recording.h"

namespace {

using Corvix::Analytics::Consent;
using Corvix::Analytics::Value;
using Corvix::Analytics::GameAnalytics::GameAnalyticsEngine;
using Sdk::GameAnalytics::GameAnalytics;

class GameAnalyticsEngineTest : public AnalyticsTesting::SdkRecording {
protected:
    GameAnalyticsEngine _engine;
};

TEST_F(GameAnalyticsEngineTest, SetupInitializesAndReportsBeforeReturning) {
    std::vector<std::string> reported;
    _engine.Setup(Consent::Agree,
                  [&reported](const std::string& engineID) { reported.push_back(engineID); });
    EXPECT_TRUE(GameAnalytics::IsInitialized());
    EXPECT_EQ(reported, std::vector<std::string>{"game_analytics"});
}

TEST_F(GameAnalyticsEngineTest, ValueConversion) {
    struct Case {
        Value value;
        std::optional<float> expected;
    };
    const std::vector<Case> cases{
        {12, 12.0f},
        {std::int64_t{-7}, -7.0f},
        {2.5, 2.5f},
        {0.25f, 0.25f},
        {true, 1.0f},
        {false, 0.0f},
        {"3.5", 3.5f},
        {" 42 ", 42.0f},
        {"+8", 8.0f},
        {"-1e3", -1000.0f},
        {"animals_3", std::nullopt},
        {"12abc", std::nullopt},
        {"", std::nullopt},
        {"+-1", std::nullopt},
        {"1e39", std::nullopt},
        {"1e999", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {1e300, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameAnalyticsEngine::ToSingle(c.value), c.expected) << c.value.ToText();
    }
}

TEST_F(GameAnalyticsEngineTest, OneParameterEventIsADesignEventWithoutItsName) {
    _engine.Setup(Consent::Agree, {});
    _engine.LogEvent("game_end_reached", "games", 12);
    _engine.LogEvent("letter_joker_used", "level", "animals_3");
    _engine.LogEvent("crosspromo_clicked", "asset", "1e39");
    _engine.LogEvent("classic_level_end", {{"level", "animals_0"}, {"success", true}});
    EXPECT_EQ(GameAnalytics(), std::vector<nlohmann::json>{nlohmann::json::parse(
                                   R"({"category": "design", "event_id": "game_end_reached",
                                       "value": 12.0})")});
    EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(GameAnalyticsEngineTest, CurrencyBecomesResourceEventsAndTutorialDesignEvents) {
    _engine.Setup(Consent::Agree, {});
    _engine.LogEarnVirtualCurrency("coins", 25, "reward", "digit.level.complete");
    _engine.LogSpendVirtualCurrency("coins", 100, "joker", "emoji");
    _engine.LogTutorialBegin();
    _engine.LogTutorialComplete();
    const auto parsed = [](const char* text) { return nlohmann::json::parse(text); };
    EXPECT_EQ(GameAnalytics(),
              (std::vector<nlohmann::json>{
                  parsed(R"({"category": "resource", "flow": "source", "currency": "coins",
                      "amount": 25.0, "item_type": "reward", "item_id": "digit.level.complete"})"),
                  parsed(R"({"category": "resource", "flow": "sink", "currency": "coins",
                      "amount": 100.0, "item_type": "joker", "item_id": "emoji"})"),
                  parsed(R"({"category": "design", "event_id": "tutorial_begin"})"),
                  parsed(R"({"category": "design", "event_id": "tutorial_complete"})"),
              }));
}

TEST_F(GameAnalyticsEngineTest, ConsentSwitchesSubmission) {
    _engine.Setup(Consent::Agree, {});
    const std::vector<std::pair<Consent, bool>> cases{{Consent::Disagree, false},
                                                      {Consent::Unknown, true},
                                                      {Consent::Disagree, false},
                                                      {Consent::Agree, true}};
    for (const auto& [consent, submitting] : cases) {
        _engine.SetAnalyticsConsent(consent);
        EXPECT_EQ(GameAnalytics::IsEventSubmissionEnabled(), submitting)
            << static_cast<int>(consent);
    }
}

}  // namespace
