#include "sdk/firebase/analytics.h"

#include <atomic>

#include <nlohmann/json.hpp>

#include "sdk/outbox/outbox.h"

namespace Sdk::Firebase {
namespace {

// Firebase collects until told otherwise.
std::atomic<bool> collectionEnabled{true};

nlohmann::json ToJson(const Parameter& parameter) {
    nlohmann::json json{{"name", parameter.Name()}};
    std::visit(
        [&json](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::int64_t>) {
                json["type"] = "int";
            } else if constexpr (std::is_same_v<T, double>) {
                json["type"] = "double";
            } else {
                json["type"] = "string";
            }
            json["value"] = value;
        },
        parameter.GetValue());
    return json;
}

}  // namespace

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled = enabled;
}

bool Analytics::IsAnalyticsCollectionEnabled() {
    return collectionEnabled;
}

void Analytics::LogEvent(std::string_view name) {
    LogEvent(name, std::vector<Parameter>{});
}

void Analytics::LogEvent(std::string_view name, const Parameter& parameter) {
    LogEvent(name, std::vector<Parameter>{parameter});
}

void Analytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    if (!collectionEnabled) {
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const Parameter& parameter : parameters) {
        list.push_back(ToJson(parameter));
    }
    Outbox::Write("firebase", {{"event", name}, {"parameters", std::move(list)}});
}

void Analytics::Reset() {
    collectionEnabled = true;
}

}  // namespace Sdk::Firebase
