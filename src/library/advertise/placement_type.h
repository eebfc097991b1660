#pragma once

namespace Corvix::Advertise {

// The kinds of advertisement an engine may serve; stored as integers.
enum class PlacementType { Banner = 0, Interstitial = 1, RewardedAd = 2 };

}  // namespace Corvix::Advertise
