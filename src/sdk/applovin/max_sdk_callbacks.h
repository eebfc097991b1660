#pragma once

#include <string>

#include "platform/events/event.h"

namespace Sdk::AppLovin {

// What the SDK tells the game once it has started. Nothing in it is needed by the game yet,
// but the callback carries it as the real service does.
struct SdkConfiguration {
    bool IsInitialized = false;
};

// The SDK's callbacks. Each names the ad unit it is about; failures carry the SDK's integer
// error code. They are raised only from MaxSdk::DrainCallbacks, that is on the main thread.
struct MaxSdkCallbacks {
    Platform::Event<void(const SdkConfiguration&)> OnSdkInitialized;

    Platform::Event<void(const std::string& adUnitId)> OnBannerLoaded;
    Platform::Event<void(const std::string& adUnitId, int errorCode)> OnBannerLoadFailed;
    Platform::Event<void(const std::string& adUnitId)> OnBannerClicked;
    Platform::Event<void(const std::string& adUnitId)> OnBannerExpanded;
    Platform::Event<void(const std::string& adUnitId)> OnBannerCollapsed;

    Platform::Event<void(const std::string& adUnitId)> OnInterstitialLoaded;
    Platform::Event<void(const std::string& adUnitId, int errorCode)> OnInterstitialLoadFailed;
    Platform::Event<void(const std::string& adUnitId, int errorCode)> OnInterstitialDisplayFailed;
    Platform::Event<void(const std::string& adUnitId)> OnInterstitialDisplayed;
    Platform::Event<void(const std::string& adUnitId)> OnInterstitialHidden;
    Platform::Event<void(const std::string& adUnitId)> OnInterstitialClicked;

    Platform::Event<void(const std::string& adUnitId)> OnRewardedAdLoaded;
    Platform::Event<void(const std::string& adUnitId, int errorCode)> OnRewardedAdLoadFailed;
    Platform::Event<void(const std::string& adUnitId, int errorCode)> OnRewardedAdDisplayFailed;
    Platform::Event<void(const std::string& adUnitId)> OnRewardedAdDisplayed;
    Platform::Event<void(const std::string& adUnitId, const std::string& label, int amount)>
        OnRewardedAdReceivedReward;
    Platform::Event<void(const std::string& adUnitId)> OnRewardedAdHidden;
    Platform::Event<void(const std::string& adUnitId)> OnRewardedAdClicked;
};

}  // namespace Sdk::AppLovin
