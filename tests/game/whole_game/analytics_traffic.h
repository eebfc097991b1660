#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace WholeGame {

// The lines each analytics stand-in should have received for a run of the game's analytics
// calls, in order, written from what each service is sent for each kind of call: Firebase
// gets typed parameters, Facebook app events with a parameter map or a value to sum,
// GameAnalytics design events with a number and resource events (never the map form, and
// nothing for a text value that is not a number).
class AnalyticsTraffic {
public:
    // A level start or end: the map form with "level" and, for an end, "success".
    AnalyticsTraffic& LevelEvent(const std::string& name, const std::string& level,
                                 std::optional<bool> success = std::nullopt);
    // A joker use: the one-parameter form with the level reference as its text value.
    AnalyticsTraffic& JokerEvent(const std::string& name, const std::string& level);
    AnalyticsTraffic& Earn(int amount, const std::string& itemType, const std::string& itemId);
    AnalyticsTraffic& Spend(int amount, const std::string& itemType, const std::string& itemId);

    const std::vector<nlohmann::json>& Firebase() const { return _firebase; }
    const std::vector<nlohmann::json>& Facebook() const { return _facebook; }
    const std::vector<nlohmann::json>& GameAnalytics() const { return _gameAnalytics; }

private:
    std::vector<nlohmann::json> _firebase;
    std::vector<nlohmann::json> _facebook;
    std::vector<nlohmann::json> _gameAnalytics;
};

}  // namespace WholeGame
