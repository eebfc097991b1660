#include "game/whole_game/analytics_traffic.h"

namespace WholeGame {
namespace {

using Json = nlohmann::json;

Json FirebaseText(const std::string& name, const std::string& value) {
    return {{"name", name}, {"type", "string"}, {"value", value}};
}

Json FirebaseInt(const std::string& name, int value) {
    return {{"name", name}, {"type", "int"}, {"value", value}};
}

// Facebook events carry whether the advertiser identifier goes with them: it does while the
// player lets analytics collect.
Json FacebookEvent(const std::string& name, Json parameters) {
    return {{"event", name}, {"parameters", std::move(parameters)}, {"advertiser_id", true}};
}

Json FacebookSum(const std::string& name, int valueToSum) {
    Json event = FacebookEvent(name, Json::object());
    event["value_to_sum"] = valueToSum;
    return event;
}

Json Resource(const char* flow, int amount, const std::string& itemType,
              const std::string& itemId) {
    return {{"category", "resource"}, {"flow", flow},          {"currency", "coins"},
            {"amount", amount},       {"item_type", itemType}, {"item_id", itemId}};
}

}  // namespace

AnalyticsTraffic& AnalyticsTraffic::LevelEvent(const std::string& name, const std::string& level,
                                               std::optional<bool> success) {
    Json firebase = Json::array({FirebaseText("level", level)});
    Json facebook = {{"level", level}};
    if (success) {
        // Neither service has a bool parameter: both get the text the game's bool prints as.
        const std::string text = *success ? "True" : "False";
        firebase.push_back(FirebaseText("success", text));
        facebook["success"] = text;
    }
    _firebase.push_back({{"event", name}, {"parameters", firebase}});
    _facebook.push_back(FacebookEvent(name, facebook));
    return *this;
}

AnalyticsTraffic& AnalyticsTraffic::JokerEvent(const std::string& name, const std::string& level) {
    _firebase.push_back(
        {{"event", name}, {"parameters", Json::array({FirebaseText("level", level)})}});
    _facebook.push_back(FacebookEvent(name, {{"level", level}}));
    return *this;
}

AnalyticsTraffic& AnalyticsTraffic::Earn(int amount, const std::string& itemType,
                                         const std::string& itemId) {
    _firebase.push_back({{"event", "earn_virtual_currency"},
                         {"parameters", Json::array({FirebaseText("virtual_currency_name", "coins"),
                                                     FirebaseInt("value", amount)})}});
    _facebook.push_back(FacebookSum("earn_credits", amount));
    _gameAnalytics.push_back(Resource("source", amount, itemType, itemId));
    return *this;
}

AnalyticsTraffic& AnalyticsTraffic::Spend(int amount, const std::string& itemType,
                                          const std::string& itemId) {
    _firebase.push_back({{"event", "spend_virtual_currency"},
                         {"parameters", Json::array({FirebaseText("item_name", itemId),
                                                     FirebaseText("virtual_currency_name", "coins"),
                                                     FirebaseInt("value", amount)})}});
    _facebook.push_back(FacebookSum("fb_mobile_spent_credits", amount));
    _gameAnalytics.push_back(Resource("sink", amount, itemType, itemId));
    return *this;
}

}  // namespace WholeGame
