#pragma once

#include <optional>

#include "library/analytics/i_analytics_engine.h"

namespace Corvix::Analytics::GameAnalytics {

// Sends to GameAnalytics. Active from Setup on; it keeps no state of its own.
class GameAnalyticsEngine : public IAnalyticsEngine {
public:
    static constexpr const char* EngineID = "game_analytics";

    void Setup(Consent consent, InitializationCallback onInitializationComplete) override;
    void OnResume() override;
    void SetAnalyticsConsent(Consent consent) override;
    // A design event named after the event, carrying the value as a single-precision number;
    // the parameter name is not sent. A value that is no number is dropped without a word.
    void LogEvent(const std::string& eventName, const std::string& parameterName,
                  const Value& value) override;
    // Events with several parameters have no GameAnalytics form and are not sent.
    void LogEvent(const std::string& eventName, const Parameters& parameters) override;
    void LogEarnVirtualCurrency(const std::string& virtualCurrencyName, int amount,
                                const std::string& itemType, const std::string& itemId) override;
    void LogSpendVirtualCurrency(const std::string& virtualCurrencyName, int amount,
                                 const std::string& itemType, const std::string& itemId) override;
    void LogTutorialBegin() override;
    void LogTutorialComplete() override;

    // The value as a finite single-precision number: numbers are narrowed, bools give 1 and
    // 0, strings are parsed whole (surrounding blanks allowed). Nothing for text that is no
    // number or a value beyond the single-precision range.
    static std::optional<float> ToSingle(const Value& value);
};

}  // namespace Corvix::Analytics::GameAnalytics
