#include "sdk/gameanalytics/game_analytics.h"

#include <atomic>

#include <nlohmann/json.hpp>

#include "sdk/outbox/outbox.h"

namespace Sdk::GameAnalytics {
namespace {

std::atomic<bool> initialized{false};
std::atomic<bool> submissionEnabled{true};

void Send(const nlohmann::json& record) {
    if (initialized && submissionEnabled) {
        Outbox::Write("gameanalytics", record);
    }
}

}  // namespace

void GameAnalytics::Initialize() {
    initialized = true;
}

bool GameAnalytics::IsInitialized() {
    return initialized;
}

void GameAnalytics::SetEnabledEventSubmission(bool enabled) {
    submissionEnabled = enabled;
}

bool GameAnalytics::IsEventSubmissionEnabled() {
    return submissionEnabled;
}

void GameAnalytics::NewDesignEvent(std::string_view eventId) {
    Send({{"category", "design"}, {"event_id", eventId}});
}

void GameAnalytics::NewDesignEvent(std::string_view eventId, float value) {
    Send({{"category", "design"}, {"event_id", eventId}, {"value", value}});
}

void GameAnalytics::NewResourceEvent(ResourceFlowType flow, std::string_view currency, float amount,
                                     std::string_view itemType, std::string_view itemId) {
    Send({{"category", "resource"},
          {"flow", flow == ResourceFlowType::Source ? "source" : "sink"},
          {"currency", currency},
          {"amount", amount},
          {"item_type", itemType},
          {"item_id", itemId}});
}

void GameAnalytics::Reset() {
    initialized = false;
    submissionEnabled = true;
}

}  // namespace Sdk::GameAnalytics
