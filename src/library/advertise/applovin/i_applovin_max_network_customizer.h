#pragma once

#include <optional>
#include <string>

#include "library/advertise/consent.h"
#include "library/advertise/options.h"

namespace Corvix::Advertise::AppLovin::MAX {

// A per-network adjustment plugged into the AppLovin MAX engine: it hears when the SDK has
// started, every consent, the start options, and each ad request before it is made.
class IAppLovinMAXNetworkCustomizer {
public:
    virtual ~IAppLovinMAXNetworkCustomizer() = default;

    virtual void InitializeNetwork() = 0;
    virtual void RefreshConsent(Consent consent) = 0;
    // The options exactly as the engine was started with them, absent included.
    virtual void HandleOptions(const std::optional<Options>& options) = 0;
    virtual void CustomizeRequest(const std::string& placementID) = 0;
};

}  // namespace Corvix::Advertise::AppLovin::MAX
