#include "sdk/applovin/max_sdk.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sdk/outbox/outbox.h"
#include "support/log_capture.h"
#include "support/temp_data_dir.h"

namespace {

using Sdk::AppLovin::MaxSdk;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes every callback the SDK delivers as one readable line, in delivery order.
class MaxSdkTest : public ::testing::Test {
protected:
    MaxSdkTest() {
        MaxSdk::Reset();
        Sdk::Outbox::SetRecording(true);
        auto& c = MaxSdk::Callbacks();
        auto note = [this](std::string what) {
            return [this, what](const std::string& unit) { _seen.push_back(what + " " + unit); };
        };
        auto noteCode = [this](std::string what) {
            return [this, what](const std::string& unit, int code) {
                _seen.push_back(what + " " + unit + " " + std::to_string(code));
            };
        };
        _connections.push_back(c.OnSdkInitialized.Connect(
            [this](const Sdk::AppLovin::SdkConfiguration&) { _seen.push_back("initialized"); }));
        _connections.push_back(c.OnBannerLoaded.Connect(note("banner loaded")));
        _connections.push_back(c.OnBannerClicked.Connect(note("banner clicked")));
        _connections.push_back(c.OnInterstitialLoaded.Connect(note("interstitial loaded")));
        _connections.push_back(
            c.OnInterstitialLoadFailed.Connect(noteCode("interstitial load failed")));
        _connections.push_back(
            c.OnInterstitialDisplayFailed.Connect(noteCode("interstitial display failed")));
        _connections.push_back(c.OnInterstitialDisplayed.Connect(note("interstitial displayed")));
        _connections.push_back(c.OnInterstitialHidden.Connect(note("interstitial hidden")));
        _connections.push_back(c.OnRewardedAdLoaded.Connect(note("rewarded loaded")));
        _connections.push_back(c.OnRewardedAdLoadFailed.Connect(noteCode("rewarded load failed")));
        _connections.push_back(
            c.OnRewardedAdDisplayFailed.Connect(noteCode("rewarded display failed")));
        _connections.push_back(c.OnRewardedAdDisplayed.Connect(note("rewarded displayed")));
        _connections.push_back(c.OnRewardedAdReceivedReward.Connect(
            [this](const std::string& unit, const std::string& label, int amount) {
                _seen.push_back("rewarded reward " + unit + " " + label + " " +
                                std::to_string(amount));
            }));
        _connections.push_back(c.OnRewardedAdHidden.Connect(note("rewarded hidden")));
        _connections.push_back(c.OnRewardedAdClicked.Connect(note("rewarded clicked")));
    }
    ~MaxSdkTest() override {
        Sdk::Outbox::SetRecording(false);
        MaxSdk::Reset();
    }

    static void Drain(int frames) {
        for (int i = 0; i < frames; ++i) {
            MaxSdk::DrainCallbacks();
        }
    }
    void StartSdk() {
        MaxSdk::SetInitializationDelayFrames(1);
        MaxSdk::InitializeSdk();
        Drain(1);
        _seen.clear();
    }

    TestSupport::TempDataDir _dataDir;
    std::vector<std::string> _seen;
    std::vector<Platform::Connection> _connections;
};

TEST_F(MaxSdkTest, InitializationReportsAfterItsDelayAndWritesNoKeyInClear) {
    const std::string key(82, 'k');
    MaxSdk::SetSdkKey(key + "WXYZ");
    MaxSdk::SetInitializationDelayFrames(3);
    MaxSdk::InitializeSdk();
    EXPECT_FALSE(MaxSdk::IsInitialized());

    Drain(2);
    EXPECT_THAT(_seen, IsEmpty());
    Drain(1);
    EXPECT_THAT(_seen, ElementsAre("initialized"));
    EXPECT_TRUE(MaxSdk::IsInitialized());

    const auto sent = Sdk::Outbox::Recorded("applovin");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["call"], "initialize");
    EXPECT_EQ(sent[1]["sdkKey"], std::string(82, '*') + "WXYZ");
}

TEST_F(MaxSdkTest, InitializingWithoutAKeyWarns) {
    TestSupport::LogCapture log;
    MaxSdk::InitializeSdk();
    EXPECT_THAT(log.Warnings(),
                ElementsAre("[AppLovin] The SDK is initialized without an SDK key."));
}

TEST_F(MaxSdkTest, PrivacyAndTestSwitchesAreKept) {
    EXPECT_FALSE(MaxSdk::HasUserConsent().has_value());
    MaxSdk::SetHasUserConsent(false);
    MaxSdk::SetIsAgeRestrictedUser(true);
    MaxSdk::SetDoNotSell(true);
    MaxSdk::SetMuted(true);
    MaxSdk::SetTestDeviceAdvertisingIds({"device-a", "device-b"});
    MaxSdk::ShowMediationDebugger();

    EXPECT_EQ(MaxSdk::HasUserConsent(), false);
    EXPECT_EQ(MaxSdk::IsAgeRestrictedUser(), true);
    EXPECT_EQ(MaxSdk::IsDoNotSell(), true);
    EXPECT_EQ(MaxSdk::IsMuted(), true);
    EXPECT_THAT(MaxSdk::TestDeviceAdvertisingIds(), ElementsAre("device-a", "device-b"));
    EXPECT_EQ(MaxSdk::MediationDebuggerShowCount(), 1);
    EXPECT_EQ(Sdk::Outbox::Recorded("applovin").back()["call"], "showMediationDebugger");
}

TEST_F(MaxSdkTest, LoadCompletesAfterTheLoadDelayAndIsNotRepeatedWhileHeld) {
    StartSdk();
    MaxSdk::SetLoadDelayFrames(2);
    MaxSdk::LoadRewardedAd("unit");
    MaxSdk::LoadRewardedAd("unit");  // already loading
    Drain(1);
    EXPECT_FALSE(MaxSdk::IsRewardedAdReady("unit"));
    Drain(1);
    EXPECT_TRUE(MaxSdk::IsRewardedAdReady("unit"));
    MaxSdk::LoadRewardedAd("unit");  // already held
    Drain(5);
    EXPECT_THAT(_seen, ElementsAre("rewarded loaded unit"));
    EXPECT_FALSE(MaxSdk::IsInterstitialReady("unit"));
}

TEST_F(MaxSdkTest, LoadFailuresReportTheirCode) {
    struct Case {
        const char* name;
        bool started;
        std::optional<int> failure;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"told to fail", true, 204, "interstitial load failed unit 204"},
        {"other code", true, -1009, "interstitial load failed unit -1009"},
        {"before initialization", false, std::nullopt, "interstitial load failed unit -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaxSdk::Reset();
        if (c.started) {
            StartSdk();
        }
        _seen.clear();
        MaxSdk::SetLoadFailure("unit", c.failure);
        MaxSdk::LoadInterstitial("unit");
        Drain(5);
        EXPECT_THAT(_seen, ElementsAre(c.expected));
        EXPECT_FALSE(MaxSdk::IsInterstitialReady("unit"));
    }
}

TEST_F(MaxSdkTest, ClearedLoadFailureLoadsAgain) {
    StartSdk();
    MaxSdk::SetLoadFailure("unit", 204);
    MaxSdk::LoadRewardedAd("unit");
    Drain(5);
    MaxSdk::SetLoadFailure("unit", std::nullopt);
    MaxSdk::LoadRewardedAd("unit");
    Drain(5);
    EXPECT_THAT(_seen, ElementsAre("rewarded load failed unit 204", "rewarded loaded unit"));
}

TEST_F(MaxSdkTest, ShownRewardedAdReportsDisplayedRewardHiddenInOrder) {
    struct Case {
        const char* name;
        bool granted;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"granted",
         true,
         {"rewarded displayed unit", "rewarded reward unit gems 5", "rewarded hidden unit"}},
        {"not granted", false, {"rewarded displayed unit", "rewarded hidden unit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MaxSdk::Reset();
        StartSdk();
        MaxSdk::SetReward("gems", 5);
        MaxSdk::SetRewardGranted(c.granted);
        MaxSdk::SetShowDurationFrames(2);
        MaxSdk::LoadRewardedAd("unit");
        Drain(5);
        _seen.clear();

        MaxSdk::ShowRewardedAd("unit");
        EXPECT_FALSE(MaxSdk::IsRewardedAdReady("unit"));
        Drain(1);
        EXPECT_THAT(_seen, ElementsAre("rewarded displayed unit"));
        Drain(2);
        EXPECT_EQ(_seen, c.expected);
    }
}

TEST_F(MaxSdkTest, FailedShowsReportDisplayFailedOnly) {
    StartSdk();
    MaxSdk::ShowRewardedAd("unit");  // nothing loaded
    Drain(5);
    MaxSdk::LoadInterstitial("unit");
    Drain(5);
    MaxSdk::SetDisplayFailure("unit", 42);
    MaxSdk::ShowInterstitial("unit");
    Drain(5);
    EXPECT_THAT(_seen, ElementsAre("rewarded display failed unit -2", "interstitial loaded unit",
                                   "interstitial display failed unit 42"));
    EXPECT_FALSE(MaxSdk::IsInterstitialReady("unit"));
}

TEST_F(MaxSdkTest, ShownInterstitialIsDisplayedThenHiddenAndMayBeClicked) {
    StartSdk();
    MaxSdk::LoadInterstitial("unit");
    Drain(5);
    MaxSdk::ShowInterstitial("unit");
    Drain(1);
    MaxSdk::ClickAd("unit");
    Drain(5);
    EXPECT_THAT(_seen, ElementsAre("interstitial loaded unit", "interstitial displayed unit",
                                   "interstitial hidden unit"));
}

TEST_F(MaxSdkTest, ClickedBannerAndRewardedAdReportClicks) {
    StartSdk();
    MaxSdk::SetShowDurationFrames(3);
    MaxSdk::CreateBanner("banner");
    MaxSdk::LoadRewardedAd("rewarded");
    Drain(5);
    MaxSdk::ShowRewardedAd("rewarded");
    Drain(1);
    MaxSdk::ClickAd("banner");
    MaxSdk::ClickAd("rewarded");
    Drain(1);
    EXPECT_THAT(_seen, ElementsAre("banner loaded banner", "rewarded loaded rewarded",
                                   "rewarded displayed rewarded", "banner clicked banner",
                                   "rewarded clicked rewarded"));
    Drain(5);
    EXPECT_EQ(_seen.back(), "rewarded hidden rewarded");
}

TEST_F(MaxSdkTest, CallbacksPostedWhileDrainingWaitForTheNextFrame) {
    StartSdk();
    MaxSdk::SetLoadDelayFrames(1);
    auto reload = MaxSdk::Callbacks().OnRewardedAdHidden.Connect(
        [](const std::string& unit) { MaxSdk::LoadRewardedAd(unit); });
    MaxSdk::LoadRewardedAd("unit");
    Drain(1);
    MaxSdk::ShowRewardedAd("unit");
    Drain(2);  // displayed, then reward and hidden; the reload is posted during this drain
    EXPECT_EQ(_seen.back(), "rewarded hidden unit");
    EXPECT_EQ(MaxSdk::PendingCallbackCount(), 1u);
    Drain(1);
    EXPECT_EQ(_seen.back(), "rewarded loaded unit");
    EXPECT_EQ(MaxSdk::PendingCallbackCount(), 0u);
}

}  // namespace
