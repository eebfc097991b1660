#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "library/analytics/i_analytics_engine.h"

namespace Corvix::Analytics {

// Sends each analytics call to every registered engine, in registration order. An engine
// that throws stops the call there: the error reaches the caller and later engines miss it.
// Events are never queued; an engine that is not ready drops them.
// Main thread only; the one instance lives for the whole process.
class Analytics {
public:
    using EngineInitializationCallback = IAnalyticsEngine::InitializationCallback;

    static Analytics& Instance();

    // Registers the engines in order and sets each one up. When an engine reports that it is
    // ready, its consent is applied first and then `onEngineInitializationComplete` (may be
    // empty) hears its identifier, on whatever thread the engine reported from. The consent
    // applied is the player's latest: `consent`, or a later SetAnalyticsConsent made before
    // the engine reported. Each call appends to the engines already registered.
    static void Setup(Consent consent, std::vector<std::unique_ptr<IAnalyticsEngine>> engines,
                      EngineInitializationCallback onEngineInitializationComplete = {});
    static void OnResume();
    static void SetAnalyticsConsent(Consent consent);
    static void LogEvent(const std::string& eventName, const std::string& parameterName,
                         const Value& value);
    static void LogEvent(const std::string& eventName, const Parameters& parameters);
    static void LogEarnVirtualCurrency(const std::string& virtualCurrencyName, int amount,
                                       const std::string& itemType, const std::string& itemId);
    static void LogSpendVirtualCurrency(const std::string& virtualCurrencyName, int amount,
                                        const std::string& itemType, const std::string& itemId);
    static void LogTutorialBegin();
    static void LogTutorialComplete();

    // Destroys every registered engine (each waits for its own background work), so that a
    // test starts from a façade with no engine. Never called by the game.
    static void ResetForTesting();

private:
    Analytics() = default;

    template <typename Call>
    static void ForEachEngine(Call call);
    // Called when an engine reports that it is ready, from whatever thread it reports on.
    static void ApplyLatestConsent(IAnalyticsEngine& engine);

    std::vector<std::unique_ptr<IAnalyticsEngine>> _engines;  // owned, in registration order
    // The player's latest consent. A report from a worker thread applies it under the lock,
    // as a change on the main thread does, so an older choice never lands after a newer one.
    std::mutex _consentMutex;
    Consent _consent = Consent::Unknown;  // guarded by _consentMutex
};

}  // namespace Corvix::Analytics
