#include "support/ad_event_log.h"

#include <sstream>

namespace TestSupport {

AdEventLog::AdEventLog(Corvix::Advertise::AdEvents& events) {
    using Corvix::Advertise::Reward;
    auto plain = [this](Platform::Event<void()>& event, std::string name) {
        _connections.push_back(event.Connect([this, name] { _lines.push_back(name); }));
    };
    auto withError = [this](Platform::Event<void(const std::string&)>& event, std::string name) {
        _connections.push_back(event.Connect(
            [this, name](const std::string& error) { _lines.push_back(name + " " + error); }));
    };
    plain(events.OnBannerAdLoaded, "BannerAdLoaded");
    withError(events.OnBannerAdFailedToLoad, "BannerAdFailedToLoad");
    plain(events.OnBannerAdOpening, "BannerAdOpening");
    plain(events.OnBannerAdClosed, "BannerAdClosed");
    plain(events.OnBannerAdLeavingApplication, "BannerAdLeavingApplication");
    plain(events.OnInterstitialAdLoaded, "InterstitialAdLoaded");
    withError(events.OnInterstitialAdFailedToLoad, "InterstitialAdFailedToLoad");
    plain(events.OnInterstitialAdOpening, "InterstitialAdOpening");
    plain(events.OnInterstitialAdClosed, "InterstitialAdClosed");
    plain(events.OnInterstitialAdLeavingApplication, "InterstitialAdLeavingApplication");
    plain(events.OnRewardedAdLoaded, "RewardedAdLoaded");
    withError(events.OnRewardedAdFailedToLoad, "RewardedAdFailedToLoad");
    withError(events.OnRewardedAdFailedToShow, "RewardedAdFailedToShow");
    plain(events.OnRewardedAdOpening, "RewardedAdOpening");
    _connections.push_back(events.OnRewardedAdUserRewarded.Connect([this](const Reward& reward) {
        std::ostringstream line;
        line << "RewardedAdUserRewarded " << reward.Amount() << " " << reward.Type();
        _lines.push_back(line.str());
    }));
    plain(events.OnRewardedAdClosed, "RewardedAdClosed");
}

}  // namespace TestSupport
