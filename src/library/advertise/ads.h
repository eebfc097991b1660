#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/advertise/ad_events.h"
#include "library/advertise/i_ad_engine.h"

namespace Corvix::Advertise {

// The game's one door to advertising, whatever SDK serves the ads. It starts one engine with
// the player's consent, refuses every ad operation until that engine has reported a
// successful start (refused requests are dropped, not kept for later), and re-raises every
// engine event as its own event of the same name. Main thread only.
class Ads : public AdEvents {
public:
    // The process-wide façade, created at first use and never destroyed.
    static Ads& Instance();

    // Does nothing else; the game uses Instance, tests may make their own.
    Ads() = default;
    Ads(const Ads&) = delete;
    Ads& operator=(const Ads&) = delete;

    // Registers the engine (owned from now on), forwards its events, and starts it. When the
    // engine reports, the façade accepts operations exactly when it reported ready, then
    // onComplete(ready) runs if given. Throws std::invalid_argument without an engine.
    void Initialize(std::unique_ptr<IAdEngine> engine, Consent consent,
                    const std::optional<Options>& options,
                    std::function<void(bool ready)> onComplete);

    // Reaches a registered engine even while it is still starting; nothing happens without one.
    void RefreshConsent(Consent consent);

    void RequestInterstitial(const std::string& placementID, bool autocache,
                             const std::vector<std::string>& keywords);
    bool IsInterstitialReady(const std::string& placementID) const;
    void ShowInterstitial(const std::string& placementID);

    void RequestRewardedAd(const std::string& placementID, bool autocache,
                           const std::vector<std::string>& keywords);
    bool IsRewardedAdReady(const std::string& placementID) const;
    void ShowRewardedAd(const std::string& placementID);

private:
    bool IsAvailable(PlacementType type) const;

    std::unique_ptr<IAdEngine> _engine;             // owned; absent until Initialize
    bool _initialized = false;                      // the engine reported a successful start
    std::vector<Platform::Connection> _forwarding;  // one per engine event
};

}  // namespace Corvix::Advertise
