#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "library/advertise/ad_events.h"
#include "library/advertise/consent.h"
#include "library/advertise/options.h"
#include "library/advertise/placement_type.h"

namespace Corvix::Advertise {

// A mediation SDK behind the advertising façade. All calls and all events happen on the main
// thread. A placement id is the ad unit id the SDK knows; `autocache` asks the engine to load
// the next ad of the placement by itself after one has been shown and closed; `keywords`
// are for targeting and may be empty.
class IAdEngine {
public:
    virtual ~IAdEngine() = default;

    // Starts the SDK with the consent and options; onComplete(ready) follows once the SDK has
    // reported its start, possibly never.
    virtual void StartEngine(Consent consent, const std::optional<Options>& options,
                             std::function<void(bool ready)> onComplete) = 0;
    virtual bool IsEngineAvailable(PlacementType type) const = 0;
    virtual void RefreshConsent(Consent consent) = 0;

    virtual void RequestInterstitial(const std::string& placementID, bool autocache,
                                     const std::vector<std::string>& keywords) = 0;
    virtual bool IsInterstitialReady(const std::string& placementID) const = 0;
    virtual void ShowInterstitial(const std::string& placementID) = 0;

    virtual void RequestRewardedAd(const std::string& placementID, bool autocache,
                                   const std::vector<std::string>& keywords) = 0;
    virtual bool IsRewardedAdReady(const std::string& placementID) const = 0;
    virtual void ShowRewardedAd(const std::string& placementID) = 0;

    // Listeners are added and removed through the events themselves.
    virtual AdEvents& Events() = 0;
};

}  // namespace Corvix::Advertise
