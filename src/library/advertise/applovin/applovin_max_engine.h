#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "library/advertise/ad_events.h"
#include "library/advertise/applovin/i_applovin_max_network_customizer.h"
#include "library/advertise/i_ad_engine.h"
#include "platform/events/event.h"

namespace Sdk::AppLovin {
struct SdkConfiguration;
}

namespace Corvix::Advertise::AppLovin::MAX {

// Option value has the wrong type ("applicationMute" given as text): a mistake in the
// caller's code, reported when the SDK has started and the options are applied.
class InvalidOptionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The advertising engine over the AppLovin MAX mediation SDK. It starts the SDK, applies the
// start options and the player's consent once the SDK reports its start, loads and shows
// interstitial and rewarded ads by ad unit id, reloads autocached placements after a close,
// and turns the SDK's callbacks into engine events. Main thread only: the SDK delivers its
// callbacks there.
class AppLovinMAXEngine final : public IAdEngine {
public:
    static constexpr std::string_view OptionTagForUnderAgeOfConsent = "tagForUnderAgeOfConsent";
    static constexpr std::string_view OptionTagForCCPADoNotSell = "tagForCCPADoNotSell";
    static constexpr std::string_view OptionTestDeviceIDs = "testDeviceIDs";
    static constexpr std::string_view OptionApplicationMute = "applicationMute";
    static constexpr std::string_view OptionShowMediationDebugger = "showMediationDebugger";

    // Hands the key to the SDK at once; the customizers are kept in the order given.
    explicit AppLovinMAXEngine(
        std::string_view sdkKey,
        std::vector<std::unique_ptr<IAppLovinMAXNetworkCustomizer>> customizers = {});
    ~AppLovinMAXEngine() override;
    AppLovinMAXEngine(const AppLovinMAXEngine&) = delete;
    AppLovinMAXEngine& operator=(const AppLovinMAXEngine&) = delete;

    void StartEngine(Consent consent, const std::optional<Options>& options,
                     std::function<void(bool ready)> onComplete) override;
    bool IsEngineAvailable(PlacementType type) const override;
    void RefreshConsent(Consent consent) override;

    void RequestInterstitial(const std::string& placementID, bool autocache,
                             const std::vector<std::string>& keywords) override;
    bool IsInterstitialReady(const std::string& placementID) const override;
    void ShowInterstitial(const std::string& placementID) override;

    void RequestRewardedAd(const std::string& placementID, bool autocache,
                           const std::vector<std::string>& keywords) override;
    bool IsRewardedAdReady(const std::string& placementID) const override;
    void ShowRewardedAd(const std::string& placementID) override;

    AdEvents& Events() override { return _events; }

private:
    void RegisterCallbacks();
    void OnMAXSDKInitialized(const Sdk::AppLovin::SdkConfiguration& configuration);
    void HandleGlobalOptions();
    void MarkAutocache(const std::string& placementID, bool autocache);
    void CustomizeRequest(const std::string& placementID);
    void OnInterstitialHidden(const std::string& adUnitId);
    void OnRewardedAdHidden(const std::string& adUnitId);

    bool _engineReady = false;
    std::function<void(bool)> _startCompletion;
    Consent _consent = Consent::Unknown;  // the last consent given, applied at SDK start
    std::optional<Options> _options;
    std::set<std::string> _autocachedPlacementIDs;
    std::vector<std::unique_ptr<IAppLovinMAXNetworkCustomizer>> _customizers;  // owned, in order
    AdEvents _events;
    std::vector<Platform::Connection> _sdkCallbacks;  // dropped with the engine
};

}  // namespace Corvix::Advertise::AppLovin::MAX
