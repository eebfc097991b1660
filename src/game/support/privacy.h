#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>

#include <nlohmann/json.hpp>

#include "library/advertise/consent.h"
#include "library/analytics/consent.h"
#include "platform/events/event.h"

namespace zib::appendix {

// The player's consent choices for advertising and analytics, each stored with the time it
// was made, and the conversions to the advertising and analytics libraries' consents.
// Main thread only.
class Privacy {
public:
    enum class ConsentType { Ads = 0, Analytics = 1 };
    enum class Consent { Unknown = 0, Disagree = 1, Agree = 2 };

    // The resolution of the stored time: 100-nanosecond ticks. A 64-bit count of them spans
    // the years 1 to 9999 that the stored form allows, which nanoseconds cannot.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    using Time = std::chrono::time_point<std::chrono::system_clock, Ticks>;  // UTC

    // The stored choice; Unknown when none is stored, or when what is stored cannot be read
    // (then with a warning: the player is asked again rather than the game stopped).
    static Consent GetConsent(ConsentType type);
    // The time of the last choice; absent when none is stored or it cannot be read (warning).
    static std::optional<Time> GetConsentDate(ConsentType type);
    // Stores the choice and the current time, then announces it when `notify`.
    static void SetConsent(ConsentType type, Consent consent, bool notify);
    // Both consents have been chosen (neither is Unknown).
    static bool HasChosenConsent();

    static Corvix::Advertise::Consent GetRawAdsConsent();
    static Corvix::Analytics::Consent GetRawAnalyticsConsent();
    // Agree and Disagree are kept; anything else is Unknown.
    static Corvix::Advertise::Consent ConvertToAdsConsent(Consent consent);
    static Corvix::Analytics::Consent ConvertToAnalyticsConsent(Consent consent);

    // Raised by SetConsent with notify, after both values are stored.
    static Platform::Event<void(ConsentType, Consent)>& OnConsentUpdated();

    // The stored time form: a signed 64-bit integer whose bits 0-61 count ticks since
    // 0001-01-01 00:00:00 UTC, with bit 62 set to mark the time as UTC and bit 63 clear.
    static std::int64_t ToStoredTime(Time utc);
    // Absent when the value is not such a time (a local-time mark, or ticks past 9999).
    static std::optional<Time> FromStoredTime(std::int64_t stored);
};

// Both are stored as their integer. A stored number that is no known consent reads as
// Unknown, so the player is asked again instead of being taken for someone who agreed.
inline void to_json(nlohmann::json& json, Privacy::Consent consent) {
    json = static_cast<int>(consent);
}

inline void from_json(const nlohmann::json& json, Privacy::Consent& consent) {
    // Read for its type only: what is no number fails here, as before.
    json.get<int>();
    // Compared as the whole stored number, so that 4294967298 or 2.5 does not narrow to Agree.
    if (json == static_cast<int>(Privacy::Consent::Disagree)) {
        consent = Privacy::Consent::Disagree;
    } else if (json == static_cast<int>(Privacy::Consent::Agree)) {
        consent = Privacy::Consent::Agree;
    } else {
        consent = Privacy::Consent::Unknown;
    }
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
