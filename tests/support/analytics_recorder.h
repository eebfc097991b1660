#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "library/analytics/analytics.h"
#include "library/analytics/i_analytics_engine.h"

namespace TestSupport {

// Records what the game sends through Corvix::Analytics, one JSON value per call, so tests can
// compare the exact events, parameters and their order. It registers itself as an analytics
// engine on first use, and again when a test has emptied the façade since
// (Analytics::ResetForTesting); tests call Clear() before the part they check.
class AnalyticsRecorder {
public:
    using Json = nlohmann::ordered_json;

    static AnalyticsRecorder& Instance() {
        static AnalyticsRecorder* const recorder = new AnalyticsRecorder();
        if (!recorder->_registered) {
            std::vector<std::unique_ptr<Corvix::Analytics::IAnalyticsEngine>> engines;
            engines.push_back(std::make_unique<Engine>(*recorder));
            Corvix::Analytics::Analytics::Setup(Corvix::Analytics::Consent::Agree,
                                                std::move(engines));
        }
        return *recorder;
    }

    const std::vector<Json>& Calls() const { return _calls; }
    void Clear() { _calls.clear(); }

    static Json Currency(const char* flow, const std::string& currency, int amount,
                         const std::string& itemType, const std::string& itemId) {
        return {{flow, currency}, {"amount", amount}, {"itemType", itemType}, {"itemId", itemId}};
    }

    static Json ToJson(const Corvix::Analytics::Value& value) {
        return std::visit([](const auto& v) { return Json(v); }, value.Get());
    }

private:
    class Engine : public Corvix::Analytics::IAnalyticsEngine {
    public:
        explicit Engine(AnalyticsRecorder& recorder) : _recorder(recorder) {
            _recorder._registered = true;
        }
        ~Engine() override { _recorder._registered = false; }
        void Setup(Corvix::Analytics::Consent, InitializationCallback) override {}
        void OnResume() override {}
        void SetAnalyticsConsent(Corvix::Analytics::Consent) override {}
        void LogEvent(const std::string& eventName, const std::string& parameterName,
                      const Corvix::Analytics::Value& value) override {
            _recorder._calls.push_back(
                {{"event", eventName}, {"parameter", parameterName}, {"value", ToJson(value)}});
        }
        void LogEvent(const std::string& eventName,
                      const Corvix::Analytics::Parameters& parameters) override {
            Json json = Json::object();
            for (const auto& [name, value] : parameters) {
                json[name] = ToJson(value);
            }
            _recorder._calls.push_back({{"event", eventName}, {"parameters", json}});
        }
        void LogEarnVirtualCurrency(const std::string& currency, int amount,
                                    const std::string& itemType,
                                    const std::string& itemId) override {
            _recorder._calls.push_back(Currency("earn", currency, amount, itemType, itemId));
        }
        void LogSpendVirtualCurrency(const std::string& currency, int amount,
                                     const std::string& itemType,
                                     const std::string& itemId) override {
            _recorder._calls.push_back(Currency("spend", currency, amount, itemType, itemId));
        }
        void LogTutorialBegin() override { _recorder._calls.push_back({{"tutorial", "begin"}}); }
        void LogTutorialComplete() override {
            _recorder._calls.push_back({{"tutorial", "complete"}});
        }

    private:
        AnalyticsRecorder& _recorder;
    };

    AnalyticsRecorder() = default;
    std::vector<Json> _calls;
    bool _registered = false;  // our engine is among the façade's engines
};

}  // namespace TestSupport
