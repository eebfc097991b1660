#include "library/advertise/applovin/applovin_max_engine.h"

#include <stdexcept>

#include "platform/text/text_format.h"
#include "sdk/applovin/max_sdk.h"

namespace Corvix::Advertise::AppLovin::MAX {
namespace {

using Sdk::AppLovin::MaxSdk;

std::string ErrorText(int errorCode) {
    return Platform::Format("Error: {0}", errorCode);
}

// The value of a present option, or a loud error naming the key and the type it needs.
template <typename T>
const T& OptionOf(const Options& options, std::string_view key, std::string_view expected) {
    const auto& value = options.find(std::string(key))->second;
    if (const T* typed = std::get_if<T>(&value)) {
        return *typed;
    }
    throw InvalidOptionError(
        Platform::Format("[AppLovinMAX] Option \"{0}\" expects {1}.", key, expected));
}

}  // namespace

AppLovinMAXEngine::AppLovinMAXEngine(
    std::string_view sdkKey,
    std::vector<std::unique_ptr<IAppLovinMAXNetworkCustomizer>> customizers)
    : _customizers(std::move(customizers)) {
    MaxSdk::SetSdkKey(sdkKey);
}

AppLovinMAXEngine::~AppLovinMAXEngine() = default;

void AppLovinMAXEngine::StartEngine(Consent consent, const std::optional<Options>& options,
                                    std::function<void(bool ready)> onComplete) {
    _startCompletion = std::move(onComplete);
    _consent = consent;
    _options = options;
    RegisterCallbacks();
    MaxSdk::InitializeSdk();
}

void AppLovinMAXEngine::RegisterCallbacks() {
    // Starting twice must not deliver every callback twice.
    _sdkCallbacks.clear();
    auto& sdk = MaxSdk::Callbacks();
    auto add = [this](Platform::Connection connection) {
        _sdkCallbacks.push_back(std::move(connection));
    };
    add(sdk.OnSdkInitialized.Connect(
        [this](const Sdk::AppLovin::SdkConfiguration& c) { OnMAXSDKInitialized(c); }));

    add(sdk.OnBannerLoaded.Connect([this](const std::string&) { _events.OnBannerAdLoaded(); }));
    add(sdk.OnBannerLoadFailed.Connect(
        [this](const std::string&, int code) { _events.OnBannerAdFailedToLoad(ErrorText(code)); }));
    add(sdk.OnBannerClicked.Connect([this](const std::string&) { _events.OnBannerAdOpening(); }));
    // Banner expanded and collapsed have no engine event: nothing to subscribe.

    add(sdk.OnInterstitialLoaded.Connect(
        [this](const std::string&) { _events.OnInterstitialAdLoaded(); }));
    add(sdk.OnInterstitialLoadFailed.Connect([this](const std::string&, int code) {
        _events.OnInterstitialAdFailedToLoad(ErrorText(code));
    }));
    add(sdk.OnInterstitialDisplayed.Connect(
        [this](const std::string&) { _events.OnInterstitialAdOpening(); }));
    add(sdk.OnInterstitialHidden.Connect(
        [this](const std::string& adUnitId) { OnInterstitialHidden(adUnitId); }));
    // An interstitial that fails to display, or is clicked, raises nothing.

    add(sdk.OnRewardedAdLoaded.Connect(
        [this](const std::string&) { _events.OnRewardedAdLoaded(); }));
    add(sdk.OnRewardedAdLoadFailed.Connect([this](const std::string&, int code) {
        _events.OnRewardedAdFailedToLoad(ErrorText(code));
    }));
    add(sdk.OnRewardedAdDisplayFailed.Connect([this](const std::string&, int code) {
        _events.OnRewardedAdFailedToShow(ErrorText(code));
    }));
    add(sdk.OnRewardedAdDisplayed.Connect(
        [this](const std::string&) { _events.OnRewardedAdOpening(); }));
    add(sdk.OnRewardedAdReceivedReward.Connect(
        [this](const std::string&, const std::string& label, int amount) {
            _events.OnRewardedAdUserRewarded(Reward(static_cast<double>(amount), label));
        }));
    add(sdk.OnRewardedAdHidden.Connect(
        [this](const std::string& adUnitId) { OnRewardedAdHidden(adUnitId); }));
}

void AppLovinMAXEngine::OnMAXSDKInitialized(const Sdk::AppLovin::SdkConfiguration&) {
    HandleGlobalOptions();
    for (const auto& customizer : _customizers) {
        customizer->InitializeNetwork();
    }
    for (const auto& customizer : _customizers) {
        customizer->HandleOptions(_options);
    }
    // Applied only now, so the last consent given wins, even one given while starting.
    RefreshConsent(_consent);
    _engineReady = true;
    if (_startCompletion) {
        _startCompletion(true);
    }
}

void AppLovinMAXEngine::HandleGlobalOptions() {
    if (!_options || _options->empty()) {
        return;
    }
    const Options& options = *_options;
    auto has = [&options](std::string_view key) { return options.contains(std::string(key)); };
    if (has(OptionTagForUnderAgeOfConsent)) {
        MaxSdk::SetIsAgeRestrictedUser(
            OptionOf<bool>(options, OptionTagForUnderAgeOfConsent, "a bool"));
    }
    if (has(OptionTagForCCPADoNotSell)) {
        MaxSdk::SetDoNotSell(OptionOf<bool>(options, OptionTagForCCPADoNotSell, "a bool"));
    }
    if (has(OptionTestDeviceIDs)) {
        MaxSdk::SetTestDeviceAdvertisingIds(OptionOf<std::vector<std::string>>(
            options, OptionTestDeviceIDs, "an array of strings"));
    }
    if (has(OptionApplicationMute)) {
        MaxSdk::SetMuted(OptionOf<bool>(options, OptionApplicationMute, "a bool"));
    }
    if (has(OptionShowMediationDebugger) &&
        OptionOf<bool>(options, OptionShowMediationDebugger, "a bool")) {
        MaxSdk::ShowMediationDebugger();
    }
}

bool AppLovinMAXEngine::IsEngineAvailable(PlacementType) const {
    return _engineReady;
}

void AppLovinMAXEngine::RefreshConsent(Consent consent) {
    _consent = consent;
    // Unknown tells the SDK nothing, so a choice it already holds is not overwritten.
    if (consent == Consent::Disagree) {
        MaxSdk::SetHasUserConsent(false);
    } else if (consent == Consent::Agree) {
        MaxSdk::SetHasUserConsent(true);
    }
    for (const auto& customizer : _customizers) {
        customizer->RefreshConsent(consent);
    }
}

void AppLovinMAXEngine::MarkAutocache(const std::string& placementID, bool autocache) {
    if (autocache) {
        _autocachedPlacementIDs.insert(placementID);
    } else {
        _autocachedPlacementIDs.erase(placementID);
    }
}

void AppLovinMAXEngine::CustomizeRequest(const std::string& placementID) {
    for (const auto& customizer : _customizers) {
        customizer->CustomizeRequest(placementID);
    }
}

void AppLovinMAXEngine::RequestInterstitial(const std::string& placementID, bool autocache,
                                            const std::vector<std::string>&) {
    MarkAutocache(placementID, autocache);
    if (MaxSdk::IsInterstitialReady(placementID)) {
        return;
    }
    CustomizeRequest(placementID);
    MaxSdk::LoadInterstitial(placementID);
}

bool AppLovinMAXEngine::IsInterstitialReady(const std::string& placementID) const {
    return MaxSdk::IsInterstitialReady(placementID);
}

void AppLovinMAXEngine::ShowInterstitial(const std::string& placementID) {
    if (MaxSdk::IsInterstitialReady(placementID)) {
        MaxSdk::ShowInterstitial(placementID);
    }
}

void AppLovinMAXEngine::RequestRewardedAd(const std::string& placementID, bool autocache,
                                          const std::vector<std::string>&) {
    MarkAutocache(placementID, autocache);
    if (MaxSdk::IsRewardedAdReady(placementID)) {
        return;
    }
    CustomizeRequest(placementID);
    MaxSdk::LoadRewardedAd(placementID);
}

bool AppLovinMAXEngine::IsRewardedAdReady(const std::string& placementID) const {
    return MaxSdk::IsRewardedAdReady(placementID);
}

void AppLovinMAXEngine::ShowRewardedAd(const std::string& placementID) {
    if (MaxSdk::IsRewardedAdReady(placementID)) {
        MaxSdk::ShowRewardedAd(placementID);
    }
}

void AppLovinMAXEngine::OnInterstitialHidden(const std::string& adUnitId) {
    _events.OnInterstitialAdClosed();
    if (_autocachedPlacementIDs.contains(adUnitId)) {
        RequestInterstitial(adUnitId, true, {});
    }
}

void AppLovinMAXEngine::OnRewardedAdHidden(const std::string& adUnitId) {
    _events.OnRewardedAdClosed();
    if (_autocachedPlacementIDs.contains(adUnitId)) {
        RequestRewardedAd(adUnitId, true, {});
    }
}

}  // namespace Corvix::Advertise::AppLovin::MAX
