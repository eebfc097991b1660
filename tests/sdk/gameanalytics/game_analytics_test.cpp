#include "sdk/gameanalytics/game_analytics.h"

#include <gtest/gtest.h>

#include "sdk/outbox/outbox.h"
#include "support/temp_data_dir.h"

namespace {

using Sdk::GameAnalytics::GameAnalytics;
using Sdk::GameAnalytics::ResourceFlowType;

class GameAnalyticsSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameAnalytics::Reset();
        Sdk::Outbox::SetRecording(true);
    }
    void TearDown() override {
        Sdk::Outbox::SetRecording(false);
        GameAnalytics::Reset();
    }

    static void SendOneOfEach() {
        GameAnalytics::NewDesignEvent("tutorial_begin");
        GameAnalytics::NewDesignEvent("game_end_reached", 12.0f);
        GameAnalytics::NewResourceEvent(ResourceFlowType::Source, "coins", 10.0f, "reward",
                                        "word.level.complete");
        GameAnalytics::NewResourceEvent(ResourceFlowType::Sink, "coins", 50.0f, "joker", "letter");
    }

    TestSupport::TempDataDir _dataDir;
};

TEST_F(GameAnalyticsSdkTest, WritesDesignAndResourceEvents) {
    GameAnalytics::Initialize();
    SendOneOfEach();
    const auto recorded = Sdk::Outbox::Recorded("gameanalytics");
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_EQ(recorded[0],
              nlohmann::json::parse(R"({"category": "design", "event_id": "tutorial_begin"})"));
    EXPECT_EQ(recorded[1], nlohmann::json::parse(
                               R"({"category": "design", "event_id": "game_end_reached",
                                   "value": 12.0})"));
    EXPECT_EQ(recorded[2], nlohmann::json::parse(R"({"category": "resource", "flow": "source",
        "currency": "coins", "amount": 10.0, "item_type": "reward",
        "item_id": "word.level.complete"})"));
    EXPECT_EQ(recorded[3]["flow"], "sink");
    EXPECT_EQ(recorded[3]["item_id"], "letter");
}

TEST_F(GameAnalyticsSdkTest, WritesNothingBeforeInitializeOrWhileSubmissionIsDisabled) {
    SendOneOfEach();
    EXPECT_TRUE(Sdk::Outbox::Recorded("gameanalytics").empty());

    GameAnalytics::Initialize();
    GameAnalytics::SetEnabledEventSubmission(false);
    SendOneOfEach();
    EXPECT_TRUE(Sdk::Outbox::Recorded("gameanalytics").empty());

    GameAnalytics::SetEnabledEventSubmission(true);
    SendOneOfEach();
    EXPECT_EQ(Sdk::Outbox::Recorded("gameanalytics").size(), 4u);
}

}  // namespace
