#pragma once

#include <string>

namespace zib::appendix {

// The game's entry points to advertising: start it once at start-up, and the rewarded-ad
// operations the game scene uses. Main thread only.
class AdsHelper {
public:
    // Starts the AppLovin MAX engine with the SDK key of the deployment settings and the
    // stored advertising consent. Called once, after the consent gate. Without valid
    // deployment settings advertising stays off (reported as an error).
    static void InitializeAds();

    // Loads the placement, with no targeting keywords; dropped until advertising has started.
    static void RequestRewardedAd(const std::string& pid, bool autocache);
    static bool CanShowRewardedAd(const std::string& pid);
    // Shows the rewarded ad when one is ready and returns true; otherwise shows nothing and
    // returns false.
    static bool ShowRewardedAd(const std::string& pid);
};

}  // namespace zib::appendix
