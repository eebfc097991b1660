#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/applovin/max_sdk_callbacks.h"

namespace Sdk::AppLovin {

// Our stand-in for the ad mediation SDK. It keeps the shape of the real service: start-up
// reports later, ads load later, and every callback reaches the game on the main thread, when
// the frame loop calls DrainCallbacks once per frame (tests drain explicitly). It serves test
// ads only; what the real SDK would send goes to the "applovin" outbox.
//
// Time inside the stand-in is counted in drained frames, never in wall-clock time, so tests
// decide exactly when a load or a show completes. Main thread only.
class MaxSdk {
public:
    // Codes the stand-in reports with failures (the test controls below may choose others).
    static constexpr int ErrorNoFill = 204;
    static constexpr int ErrorNotInitialized = -1;
    static constexpr int ErrorAdNotReady = -2;

    static void SetSdkKey(std::string_view sdkKey);
    // Starts the SDK; OnSdkInitialized follows after the initialization delay.
    static void InitializeSdk();
    static bool IsInitialized();

    static void SetHasUserConsent(bool hasConsent);
    static void SetIsAgeRestrictedUser(bool ageRestricted);
    static void SetDoNotSell(bool doNotSell);
    static void SetTestDeviceAdvertisingIds(std::vector<std::string> ids);
    static void SetMuted(bool muted);
    static void ShowMediationDebugger();

    // What has been set so far; absent while never set since the last Reset.
    static std::optional<bool> HasUserConsent();
    static std::optional<bool> IsAgeRestrictedUser();
    static std::optional<bool> IsDoNotSell();
    static std::optional<bool> IsMuted();
    static std::vector<std::string> TestDeviceAdvertisingIds();
    static int MediationDebuggerShowCount();

    // Loads report loaded or load failed after the load delay. A load while the same ad unit
    // is loading or already holds a ready ad is ignored, as only one ad is held per unit.
    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    // Shows the ready ad: displayed, then hidden after the show duration. Without a ready ad
    // (or with a display failure set) it reports display failed instead.
    static void ShowInterstitial(const std::string& adUnitId);

    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    // Like ShowInterstitial, and when the reward is granted it is reported between displayed
    // and hidden.
    static void ShowRewardedAd(const std::string& adUnitId);

    // A banner of the unit loads like the other formats; the game shows none.
    static void CreateBanner(const std::string& adUnitId);

    static MaxSdkCallbacks& Callbacks();

    // Advances the stand-in by one frame and delivers, in the order they were posted, the
    // callbacks due by then. Callbacks posted while draining wait for a later frame.
    static void DrainCallbacks();
    static std::size_t PendingCallbackCount();

    // Test controls. Delays are counted in drained frames; a delay below 1 is taken as 1,
    // so nothing is ever reported from inside the call that caused it.
    static void SetInitializationDelayFrames(int frames);
    static void SetLoadDelayFrames(int frames);
    static void SetShowDurationFrames(int frames);
    // Every load of the unit fails with the code until cleared.
    static void SetLoadFailure(const std::string& adUnitId, std::optional<int> errorCode);
    // Every show of the unit fails to display with the code until cleared; the ad is used up.
    static void SetDisplayFailure(const std::string& adUnitId, std::optional<int> errorCode);
    // The reward a shown rewarded ad grants, and whether it grants one at all.
    static void SetReward(std::string label, int amount);
    static void SetRewardGranted(bool granted);
    // Reports a click on whatever the unit shows (banner loaded, or ad being displayed).
    static void ClickAd(const std::string& adUnitId);

    // Back to a fresh process: no key, not initialized, no ads, no pending callbacks, default
    // delays. Listeners stay connected.
    static void Reset();
};

}  // namespace Sdk::AppLovin
