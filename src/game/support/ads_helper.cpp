#include "game/support/ads_helper.h"

#include <memory>

#include "game/support/constants.h"
#include "game/support/deployment_settings.h"
#include "game/support/privacy.h"
#include "library/advertise/ads.h"
#include "library/advertise/applovin/applovin_max_engine.h"
#include "platform/log.h"

namespace zib::appendix {

using Corvix::Advertise::Ads;

void AdsHelper::InitializeAds() {
    const DeploymentSettings& settings = DeploymentSettings::Shipped();
    if (!settings.IsAdvertisingConfigured()) {
        // The reason was reported when the settings were read.
        Platform::Log::Error(
            "[Ads] Advertising does not start: the deployment settings need a valid " +
            std::string(DeploymentSettings::AdsAppLovinSdkKeyName) + " and " +
            std::string(DeploymentSettings::AdsRewardedAdPidName) + ".");
        return;
    }
    auto engine = std::make_unique<Corvix::Advertise::AppLovin::MAX::AppLovinMAXEngine>(
        Constants::ADS_APPLOVIN_SDK_KEY());
    const auto consent =
        Privacy::ConvertToAdsConsent(Privacy::GetConsent(Privacy::ConsentType::Ads));
    Ads::Instance().Initialize(std::move(engine), consent, std::nullopt, nullptr);
}

void AdsHelper::RequestRewardedAd(const std::string& pid, bool autocache) {
    Ads::Instance().RequestRewardedAd(pid, autocache, {});
}

bool AdsHelper::CanShowRewardedAd(const std::string& pid) {
    return Ads::Instance().IsRewardedAdReady(pid);
}

bool AdsHelper::ShowRewardedAd(const std::string& pid) {
    if (!CanShowRewardedAd(pid)) {
        return false;
    }
    Ads::Instance().ShowRewardedAd(pid);
    return true;
}

}  // namespace zib::appendix
