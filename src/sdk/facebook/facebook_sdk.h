#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Sdk::Facebook {

using AppEventValue = std::variant<std::int64_t, double, std::string>;
// Keys are unique; the order is kept as given.
using AppEventParameters = std::vector<std::pair<std::string, AppEventValue>>;

// The Facebook SDK's app events. What it sends becomes one outbox line under "facebook":
// an activation is {"event": "fb_mobile_activate_app", ...}; an app event is
// {"event": name, "value_to_sum": number (only when given), "parameters": {...}}; both carry
// "advertiser_id": whether the advertiser identifier goes with them.
// Nothing is written before the SDK is initialized, nor while automatic app-event logging
// is switched off: that switch is how the player's refusal silences this SDK.
// Main thread only.
class FacebookSdk {
public:
    // Initializes the SDK and then calls `onInitComplete`, which should check IsInitialized:
    // initialization can fail.
    static void Init(std::function<void()> onInitComplete);
    static bool IsInitialized();

    static void ActivateApp();
    static void LogAppEvent(std::string_view eventName,
                            std::optional<double> valueToSum = std::nullopt,
                            const AppEventParameters& parameters = {});

    static void SetAutoLogAppEventsEnabled(bool enabled);
    static bool IsAutoLogAppEventsEnabled();
    static void SetAdvertiserIDCollectionEnabled(bool enabled);
    static bool IsAdvertiserIDCollectionEnabled();

    // Makes later Init calls fail (the callback still comes). For testing.
    static void SimulateInitializationFailure(bool fail);
    // Back to a fresh process: not initialized, both switches on, no simulated failure.
    static void Reset();
};

}  // namespace Sdk::Facebook
