#pragma once

#include <atomic>

#include "library/analytics/i_analytics_engine.h"

namespace Corvix::Analytics::Facebook {

// Sends to the Facebook SDK's app events. Silent until its initialization has been reported
// and a consent that allows collection has been applied; silent again on refusal.
class FacebookAnalyticsEngine : public IAnalyticsEngine {
public:
    static constexpr const char* EngineID = "facebook_analytics";

    void Setup(Consent consent, InitializationCallback onInitializationComplete) override;
    void OnResume() override;
    void SetAnalyticsConsent(Consent consent) override;
    void LogEvent(const std::string& eventName, const std::string& parameterName,
                  const Value& value) override;
    void LogEvent(const std::string& eventName, const Parameters& parameters) override;
    void LogEarnVirtualCurrency(const std::string& virtualCurrencyName, int amount,
                                const std::string& itemType, const std::string& itemId) override;
    void LogSpendVirtualCurrency(const std::string& virtualCurrencyName, int amount,
                                 const std::string& itemType, const std::string& itemId) override;
    void LogTutorialBegin() override;
    void LogTutorialComplete() override;

private:
    // Runs when the SDK's initialization ends; `onInitializationComplete` may be empty.
    void InitCallback(const InitializationCallback& onInitializationComplete);

    std::atomic<bool> _userConsent{false};  // a consent allowing collection has been applied
};

}  // namespace Corvix::Analytics::Facebook
