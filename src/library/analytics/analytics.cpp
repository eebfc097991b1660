#include "library/analytics/analytics.h"

namespace Corvix::Analytics {

Analytics& Analytics::Instance() {
    static Analytics instance;
    return instance;
}

template <typename Call>
void Analytics::ForEachEngine(Call call) {
    for (const auto& engine : Instance()._engines) {
        call(*engine);
    }
}

void Analytics::Setup(Consent consent, std::vector<std::unique_ptr<IAnalyticsEngine>> engines,
                      EngineInitializationCallback onEngineInitializationComplete) {
    Analytics& instance = Instance();
    {
        std::lock_guard lock(instance._consentMutex);
        instance._consent = consent;
    }
    for (auto& owned : engines) {
        IAnalyticsEngine* engine = owned.get();
        // Registered before its setup: it receives events from now on, ready or not.
        instance._engines.push_back(std::move(owned));
        // The engine is owned by the façade, which outlives every report it can make.
        engine->Setup(consent,
                      [engine, onEngineInitializationComplete](const std::string& engineID) {
                          ApplyLatestConsent(*engine);
                          if (onEngineInitializationComplete) {
                              onEngineInitializationComplete(engineID);
                          }
                      });
    }
}

void Analytics::ApplyLatestConsent(IAnalyticsEngine& engine) {
    // The Firebase report comes from its worker, possibly after the player changed the
    // consent on the main thread: the latest choice is the one applied.
    Analytics& instance = Instance();
    std::lock_guard lock(instance._consentMutex);
    engine.SetAnalyticsConsent(instance._consent);
}

void Analytics::OnResume() {
    ForEachEngine([](IAnalyticsEngine& engine) { engine.OnResume(); });
}

void Analytics::SetAnalyticsConsent(Consent consent) {
    Analytics& instance = Instance();
    std::lock_guard lock(instance._consentMutex);
    instance._consent = consent;
    ForEachEngine([consent](IAnalyticsEngine& engine) { engine.SetAnalyticsConsent(consent); });
}

void Analytics::LogEvent(const std::string& eventName, const std::string& parameterName,
                         const Value& value) {
    ForEachEngine(
        [&](IAnalyticsEngine& engine) { engine.LogEvent(eventName, parameterName, value); });
}

void Analytics::LogEvent(const std::string& eventName, const Parameters& parameters) {
    ForEachEngine([&](IAnalyticsEngine& engine) { engine.LogEvent(eventName, parameters); });
}

void Analytics::LogEarnVirtualCurrency(const std::string& virtualCurrencyName, int amount,
                                       const std::string& itemType, const std::string& itemId) {
    ForEachEngine([&](IAnalyticsEngine& engine) {
        engine.LogEarnVirtualCurrency(virtualCurrencyName, amount, itemType, itemId);
    });
}

void Analytics::LogSpendVirtualCurrency(const std::string& virtualCurrencyName, int amount,
                                        const std::string& itemType, const std::string& itemId) {
    ForEachEngine([&](IAnalyticsEngine& engine) {
        engine.LogSpendVirtualCurrency(virtualCurrencyName, amount, itemType, itemId);
    });
}

void Analytics::LogTutorialBegin() {
    ForEachEngine([](IAnalyticsEngine& engine) { engine.LogTutorialBegin(); });
}

void Analytics::LogTutorialComplete() {
    ForEachEngine([](IAnalyticsEngine& engine) { engine.LogTutorialComplete(); });
}

void Analytics::ResetForTesting() {
    // Moved out first: an engine that waits for its worker in its destructor may see that
    // worker report back, and the report must not find a half-cleared list.
    auto engines = std::move(Instance()._engines);
    Instance()._engines.clear();
    engines.clear();
}

}  // namespace Corvix::Analytics
