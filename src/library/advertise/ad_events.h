#pragma once

#include <string>

#include "library/advertise/reward.h"
#include "platform/events/event.h"

namespace Corvix::Advertise {

// The sixteen things an advertising engine reports. The engine raises them and the façade
// re-raises each under the same name, so the game subscribes once, to the façade.
struct AdEvents {
    Platform::Event<void()> OnBannerAdLoaded;
    Platform::Event<void(const std::string& error)> OnBannerAdFailedToLoad;
    Platform::Event<void()> OnBannerAdOpening;
    Platform::Event<void()> OnBannerAdClosed;
    Platform::Event<void()> OnBannerAdLeavingApplication;

    Platform::Event<void()> OnInterstitialAdLoaded;
    Platform::Event<void(const std::string& error)> OnInterstitialAdFailedToLoad;
    Platform::Event<void()> OnInterstitialAdOpening;
    Platform::Event<void()> OnInterstitialAdClosed;
    Platform::Event<void()> OnInterstitialAdLeavingApplication;

    Platform::Event<void()> OnRewardedAdLoaded;
    Platform::Event<void(const std::string& error)> OnRewardedAdFailedToLoad;
    Platform::Event<void(const std::string& error)> OnRewardedAdFailedToShow;
    Platform::Event<void()> OnRewardedAdOpening;
    Platform::Event<void(const Reward& reward)> OnRewardedAdUserRewarded;
    Platform::Event<void()> OnRewardedAdClosed;

    // Calls visit(a.X, b.X) for each of the sixteen events X, in the order above. Keeps code
    // that must treat every event alike (forwarding) from forgetting one.
    template <typename Visit>
    static void ForEachPair(AdEvents& a, AdEvents& b, Visit&& visit) {
        visit(a.OnBannerAdLoaded, b.OnBannerAdLoaded);
        visit(a.OnBannerAdFailedToLoad, b.OnBannerAdFailedToLoad);
        visit(a.OnBannerAdOpening, b.OnBannerAdOpening);
        visit(a.OnBannerAdClosed, b.OnBannerAdClosed);
        visit(a.OnBannerAdLeavingApplication, b.OnBannerAdLeavingApplication);
        visit(a.OnInterstitialAdLoaded, b.OnInterstitialAdLoaded);
        visit(a.OnInterstitialAdFailedToLoad, b.OnInterstitialAdFailedToLoad);
        visit(a.OnInterstitialAdOpening, b.OnInterstitialAdOpening);
        visit(a.OnInterstitialAdClosed, b.OnInterstitialAdClosed);
        visit(a.OnInterstitialAdLeavingApplication, b.OnInterstitialAdLeavingApplication);
        visit(a.OnRewardedAdLoaded, b.OnRewardedAdLoaded);
        visit(a.OnRewardedAdFailedToLoad, b.OnRewardedAdFailedToLoad);
        visit(a.OnRewardedAdFailedToShow, b.OnRewardedAdFailedToShow);
        visit(a.OnRewardedAdOpening, b.OnRewardedAdOpening);
        visit(a.OnRewardedAdUserRewarded, b.OnRewardedAdUserRewarded);
        visit(a.OnRewardedAdClosed, b.OnRewardedAdClosed);
    }
};

}  // namespace Corvix::Advertise
