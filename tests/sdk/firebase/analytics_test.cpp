#include "sdk/firebase/analytics.h"

#include <gtest/gtest.h>

#include "sdk/outbox/outbox.h"
#include "support/temp_data_dir.h"

namespace {

namespace Firebase = Sdk::Firebase;

class FirebaseAnalyticsSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Firebase::Analytics::Reset();
        Sdk::Outbox::SetRecording(true);
    }
    void TearDown() override {
        Sdk::Outbox::SetRecording(false);
        Firebase::Analytics::Reset();
    }

    TestSupport::TempDataDir _dataDir;
};

TEST_F(FirebaseAnalyticsSdkTest, WritesTypedParametersInOrder) {
    Firebase::Analytics::LogEvent(
        "level_up",
        {Firebase::Parameter("count", 3), Firebase::Parameter("big", std::int64_t{1} << 40),
         Firebase::Parameter("ratio", 0.5f), Firebase::Parameter("name", "animals")});
    Firebase::Analytics::LogEvent("tutorial_begin");

    const auto recorded = Sdk::Outbox::Recorded("firebase");
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0], nlohmann::json::parse(R"({"event": "level_up", "parameters": [
        {"name": "count", "type": "int", "value": 3},
        {"name": "big", "type": "int", "value": 1099511627776},
        {"name": "ratio", "type": "double", "value": 0.5},
        {"name": "name", "type": "string", "value": "animals"}]})"));
    EXPECT_EQ(recorded[1],
              nlohmann::json::parse(R"({"event": "tutorial_begin", "parameters": []})"));
}

TEST_F(FirebaseAnalyticsSdkTest, WritesNothingWhileCollectionIsDisabled) {
    Firebase::Analytics::SetAnalyticsCollectionEnabled(false);
    EXPECT_FALSE(Firebase::Analytics::IsAnalyticsCollectionEnabled());
    Firebase::Analytics::LogEvent("dropped");
    Firebase::Analytics::LogEvent("dropped", Firebase::Parameter("p", 1));
    EXPECT_TRUE(Sdk::Outbox::Recorded("firebase").empty());

    Firebase::Analytics::SetAnalyticsCollectionEnabled(true);
    Firebase::Analytics::LogEvent("sent");
    EXPECT_EQ(Sdk::Outbox::Recorded("firebase").size(), 1u);
}

}  // namespace
