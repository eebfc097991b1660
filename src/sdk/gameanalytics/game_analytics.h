#pragma once

#include <string_view>

namespace Sdk::GameAnalytics {

// Whether a resource event adds to the player's stock or takes from it.
enum class ResourceFlowType { Source, Sink };

// The GameAnalytics SDK. Each event becomes one outbox line under "gameanalytics":
// {"category": "design", "event_id": id, "value": number (only when given)} or
// {"category": "resource", "flow": "source"|"sink", "currency", "amount", "item_type",
// "item_id"}. Nothing is written before Initialize, nor while event submission is disabled.
// Main thread only.
class GameAnalytics {
public:
    static void Initialize();
    static bool IsInitialized();

    static void SetEnabledEventSubmission(bool enabled);
    static bool IsEventSubmissionEnabled();

    static void NewDesignEvent(std::string_view eventId);
    static void NewDesignEvent(std::string_view eventId, float value);
    static void NewResourceEvent(ResourceFlowType flow, std::string_view currency, float amount,
                                 std::string_view itemType, std::string_view itemId);

    // Back to a fresh process: not initialized, submission enabled. For testing.
    static void Reset();
};

}  // namespace Sdk::GameAnalytics
