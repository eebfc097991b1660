#pragma once

#include <atomic>

#include "library/analytics/i_analytics_engine.h"
#include "sdk/firebase/app.h"

namespace Corvix::Analytics::Firebase {

// Sends to Firebase Analytics once the SDK's dependency check has succeeded; until then, and
// for good after a failed check, it drops every event.
// The check ends on a worker thread, which also reports the engine's readiness; readiness
// is therefore atomic. Destroying the engine waits for a check still running.
class FirebaseAnalyticsEngine : public IAnalyticsEngine {
public:
    static constexpr const char* EngineID = "firebase_analytics";

    FirebaseAnalyticsEngine() = default;
    FirebaseAnalyticsEngine(const FirebaseAnalyticsEngine&) = delete;
    FirebaseAnalyticsEngine& operator=(const FirebaseAnalyticsEngine&) = delete;
    ~FirebaseAnalyticsEngine() override;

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

    bool IsReadyToUse() const { return _isReadyToUse; }
    // Blocks until the dependency check started by Setup, and the readiness report it leads
    // to, have finished. Must not be called from that report.
    void WaitForDependencyCheck();

private:
    std::atomic<::Sdk::Firebase::App*> _firebaseApp{nullptr};  // not owned; set once ready
    std::atomic<bool> _isReadyToUse{false};
    ::Sdk::Firebase::DependencyCheck _dependencyCheck;  // the running check, joined before exit
};

}  // namespace Corvix::Analytics::Firebase
