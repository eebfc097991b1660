#pragma once

#include <functional>
#include <string>

#include "library/analytics/consent.h"
#include "library/analytics/value.h"

namespace Corvix::Analytics {

// One analytics service behind the façade. The façade calls every operation on the main
// thread; an engine may report its initialization from another thread.
class IAnalyticsEngine {
public:
    // Receives the engine's identifier once it is ready to send.
    using InitializationCallback = std::function<void(const std::string& engineID)>;

    virtual ~IAnalyticsEngine() = default;

    // `onInitializationComplete` may be empty.
    virtual void Setup(Consent consent, InitializationCallback onInitializationComplete) = 0;
    virtual void OnResume() = 0;
    virtual void SetAnalyticsConsent(Consent consent) = 0;
    virtual void LogEvent(const std::string& eventName, const std::string& parameterName,
                          const Value& value) = 0;
    virtual void LogEvent(const std::string& eventName, const Parameters& parameters) = 0;
    virtual void LogEarnVirtualCurrency(const std::string& virtualCurrencyName, int amount,
                                        const std::string& itemType, const std::string& itemId) = 0;
    virtual void LogSpendVirtualCurrency(const std::string& virtualCurrencyName, int amount,
                                         const std::string& itemType,
                                         const std::string& itemId) = 0;
    virtual void LogTutorialBegin() = 0;
    virtual void LogTutorialComplete() = 0;
};

}  // namespace Corvix::Analytics
