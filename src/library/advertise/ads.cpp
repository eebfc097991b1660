#include "library/advertise/ads.h"

#include <stdexcept>
#include <utility>

namespace Corvix::Advertise {

Ads& Ads::Instance() {
    // Never destroyed: ad callbacks may still arrive while the process shuts down.
    static Ads* const sharedInstance = new Ads();
    return *sharedInstance;
}

void Ads::Initialize(std::unique_ptr<IAdEngine> engine, Consent consent,
                     const std::optional<Options>& options,
                     std::function<void(bool ready)> onComplete) {
    if (!engine) {
        throw std::invalid_argument("Ads::Initialize needs an engine: pass the engine to start.");
    }
    // A second engine replaces the first: its events stop reaching our listeners, and a late
    // start report from it is ignored below.
    _forwarding.clear();
    _initialized = false;
    AdEvents::ForEachPair(engine->Events(), *this, [this](auto& from, auto& to) {
        _forwarding.push_back(from.Connect([&to](const auto&... args) { to.Raise(args...); }));
    });
    _engine = std::move(engine);

    IAdEngine* const started = _engine.get();
    started->StartEngine(consent, options,
                         [this, started, onComplete = std::move(onComplete)](bool ready) {
                             if (_engine.get() != started) {
                                 return;
                             }
                             _initialized = ready;
                             if (onComplete) {
                                 onComplete(ready);
                             }
                         });
}

void Ads::RefreshConsent(Consent consent) {
    if (_engine) {
        _engine->RefreshConsent(consent);
    }
}

bool Ads::IsAvailable(PlacementType type) const {
    return _engine && _initialized && _engine->IsEngineAvailable(type);
}

void Ads::RequestInterstitial(const std::string& placementID, bool autocache,
                              const std::vector<std::string>& keywords) {
    if (IsAvailable(PlacementType::Interstitial)) {
        _engine->RequestInterstitial(placementID, autocache, keywords);
    }
}

bool Ads::IsInterstitialReady(const std::string& placementID) const {
    return IsAvailable(PlacementType::Interstitial) && _engine->IsInterstitialReady(placementID);
}

void Ads::ShowInterstitial(const std::string& placementID) {
    if (IsAvailable(PlacementType::Interstitial)) {
        _engine->ShowInterstitial(placementID);
    }
}

void Ads::RequestRewardedAd(const std::string& placementID, bool autocache,
                            const std::vector<std::string>& keywords) {
    if (IsAvailable(PlacementType::RewardedAd)) {
        _engine->RequestRewardedAd(placementID, autocache, keywords);
    }
}

bool Ads::IsRewardedAdReady(const std::string& placementID) const {
    return IsAvailable(PlacementType::RewardedAd) && _engine->IsRewardedAdReady(placementID);
}

void Ads::ShowRewardedAd(const std::string& placementID) {
    if (IsAvailable(PlacementType::RewardedAd)) {
        _engine->ShowRewardedAd(placementID);
    }
}

}  // namespace Corvix::Advertise
