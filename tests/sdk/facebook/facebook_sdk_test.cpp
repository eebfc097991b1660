#include "sdk/facebook/facebook_sdk.h"

#include <gtest/gtest.h>

#include "sdk/outbox/outbox.h"
#include "support/temp_data_dir.h"

namespace {

using Sdk::Facebook::FacebookSdk;

class FacebookSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        FacebookSdk::Reset();
        Sdk::Outbox::SetRecording(true);
    }
    void TearDown() override {
        Sdk::Outbox::SetRecording(false);
        FacebookSdk::Reset();
    }

    static void SendOneOfEach() {
        FacebookSdk::ActivateApp();
        FacebookSdk::LogAppEvent("earn_credits", 10.0);
    }

    TestSupport::TempDataDir _dataDir;
};

TEST_F(FacebookSdkTest, InitCallsBackWhetherOrNotItSucceeds) {
    int callbacks = 0;
    FacebookSdk::SimulateInitializationFailure(true);
    FacebookSdk::Init([&callbacks] { ++callbacks; });
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(FacebookSdk::IsInitialized());

    FacebookSdk::SimulateInitializationFailure(false);
    FacebookSdk::Init([&callbacks] { ++callbacks; });
    EXPECT_EQ(callbacks, 2);
    EXPECT_TRUE(FacebookSdk::IsInitialized());
}

TEST_F(FacebookSdkTest, WritesActivationsAndAppEvents) {
    FacebookSdk::Init({});
    FacebookSdk::SetAdvertiserIDCollectionEnabled(false);
    SendOneOfEach();
    FacebookSdk::LogAppEvent("level", std::nullopt,
                             {{"level", "animals_3"}, {"games", std::int64_t{4}}, {"x", 0.25}});

    const auto recorded = Sdk::Outbox::Recorded("facebook");
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0], nlohmann::json::parse(
                               R"({"event": "fb_mobile_activate_app", "advertiser_id": false})"));
    EXPECT_EQ(recorded[1], nlohmann::json::parse(R"({"event": "earn_credits", "value_to_sum": 10.0,
        "parameters": {}, "advertiser_id": false})"));
    EXPECT_EQ(recorded[2], nlohmann::json::parse(R"({"event": "level", "advertiser_id": false,
        "parameters": {"level": "animals_3", "games": 4, "x": 0.25}})"));
}

TEST_F(FacebookSdkTest, WritesNothingBeforeInitializationOrWithAutoLoggingOff) {
    SendOneOfEach();
    EXPECT_TRUE(Sdk::Outbox::Recorded("facebook").empty());

    FacebookSdk::Init({});
    FacebookSdk::SetAutoLogAppEventsEnabled(false);
    SendOneOfEach();
    EXPECT_TRUE(Sdk::Outbox::Recorded("facebook").empty());

    FacebookSdk::SetAutoLogAppEventsEnabled(true);
    SendOneOfEach();
    EXPECT_EQ(Sdk::Outbox::Recorded("facebook").size(), 2u);
}

}  // namespace
