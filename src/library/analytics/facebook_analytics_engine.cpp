#include "library/analytics/facebook_analytics_engine.h"

#include "platform/log.h"
#include "sdk/facebook/facebook_sdk.h"

namespace Corvix::Analytics::Facebook {
namespace {

using ::Sdk::Facebook::AppEventParameters;
using ::Sdk::Facebook::AppEventValue;
using ::Sdk::Facebook::FacebookSdk;

// Numbers widen to the SDK's two number kinds; bools travel as "True" and "False".
AppEventValue ToAppEventValue(const Value& value) {
    return std::visit(
        [&value](const auto& v) -> AppEventValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
                return static_cast<std::int64_t>(v);
            } else if constexpr (std::is_floating_point_v<T>) {
                return static_cast<double>(v);
            } else {
                return value.ToText();
            }
        },
        value.Get());
}

}  // namespace

void FacebookAnalyticsEngine::Setup(Consent consent,
                                    InitializationCallback onInitializationComplete) {
    // The app is activated before the façade hears of the initialization and applies the
    // consent, so the SDK's switches follow the player's choice from the start. Events stay
    // held back until the façade has applied a consent.
    FacebookSdk::SetAutoLogAppEventsEnabled(IsCollectionAllowed(consent));
    FacebookSdk::SetAdvertiserIDCollectionEnabled(IsCollectionAllowed(consent));
    if (FacebookSdk::IsInitialized()) {
        FacebookSdk::ActivateApp();
        if (onInitializationComplete) {
            onInitializationComplete(EngineID);
        }
        return;
    }
    FacebookSdk::Init([this, onInitializationComplete] { InitCallback(onInitializationComplete); });
}

void FacebookAnalyticsEngine::OnResume() {
    if (FacebookSdk::IsInitialized()) {
        FacebookSdk::ActivateApp();
        return;
    }
    FacebookSdk::Init([this] { InitCallback({}); });
}

void FacebookAnalyticsEngine::InitCallback(const InitializationCallback& onInitializationComplete) {
    if (!FacebookSdk::IsInitialized()) {
        Platform::Log::Warning("Failed to Initialize the Facebook SDK");
        return;
    }
    FacebookSdk::ActivateApp();
    if (onInitializationComplete) {
        onInitializationComplete(EngineID);
    }
}

void FacebookAnalyticsEngine::SetAnalyticsConsent(Consent consent) {
    _userConsent = IsCollectionAllowed(consent);
    FacebookSdk::SetAutoLogAppEventsEnabled(_userConsent);
    FacebookSdk::SetAdvertiserIDCollectionEnabled(_userConsent);
}

void FacebookAnalyticsEngine::LogEvent(const std::string& eventName,
                                       const std::string& parameterName, const Value& value) {
    if (_userConsent) {
        FacebookSdk::LogAppEvent(eventName, std::nullopt,
                                 {{parameterName, ToAppEventValue(value)}});
    }
}

void FacebookAnalyticsEngine::LogEvent(const std::string& eventName, const Parameters& parameters) {
    if (!_userConsent) {
        return;
    }
    AppEventParameters converted;
    converted.reserve(parameters.size());
    for (const auto& [name, value] : parameters) {
        converted.emplace_back(name, ToAppEventValue(value));
    }
    FacebookSdk::LogAppEvent(eventName, std::nullopt, converted);
}

void FacebookAnalyticsEngine::LogEarnVirtualCurrency(const std::string&, int amount,
                                                     const std::string&, const std::string&) {
    if (_userConsent) {
        FacebookSdk::LogAppEvent("earn_credits", amount);
    }
}

void FacebookAnalyticsEngine::LogSpendVirtualCurrency(const std::string&, int amount,
                                                      const std::string&, const std::string&) {
    if (_userConsent) {
        FacebookSdk::LogAppEvent("fb_mobile_spent_credits", amount);
    }
}

void FacebookAnalyticsEngine::LogTutorialBegin() {
    if (_userConsent) {
        FacebookSdk::LogAppEvent("tutorial_begin");
    }
}

void FacebookAnalyticsEngine::LogTutorialComplete() {
    if (_userConsent) {
        FacebookSdk::LogAppEvent("fb_mobile_tutorial_completion");
    }
}

}  // namespace Corvix::Analytics::Facebook
