#pragma once

#include <nlohmann/json.hpp>

namespace zib::appendix {

// The player's consent choices for advertising and analytics.
class Privacy {
public:
    enum class ConsentType { Ads = 0, Analytics = 1 };
    enum class Consent { Unknown = 0, Disagree = 1, Agree = 2 };
};

// Both are stored as their integer. A stored number that is no known consent reads as
// Unknown, so the player is asked again instead of being taken for someone who agreed.
inline void to_json(nlohmann::json& json, Privacy::Consent consent) {
    json = static_cast<int>(consent);
}

inline void from_json(const nlohmann::json& json, Privacy::Consent& consent) {
    const int value = json.get<int>();
    consent = value == static_cast<int>(Privacy::Consent::Disagree) ||
                      value == static_cast<int>(Privacy::Consent::Agree)
                  ? static_cast<Privacy::Consent>(value)
                  : Privacy::Consent::Unknown;
}

inline void to_json(nlohmann::json& json, Privacy::ConsentType type) {
    json = static_cast<int>(type);
}

inline void from_json(const nlohmann::json& json, Privacy::ConsentType& type) {
    const int value = json.get<int>();
    if (value != static_cast<int>(Privacy::ConsentType::Ads) &&
        value != static_cast<int>(Privacy::ConsentType::Analytics)) {
        throw nlohmann::json::other_error::create(
            501, "no consent type has the value " + std::to_string(value), &json);
    }
    type = static_cast<Privacy::ConsentType>(value);
}

}  // namespace zib::appendix
