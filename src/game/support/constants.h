#pragma once

#include <map>
#include <string>

#include "game/support/privacy.h"
#include "library/storage/pref_storage_key.h"
#include "services/boxed_value.h"

namespace zib::appendix {

// The game's preference keys with their defaults, and the local defaults of the remotely
// tunable values. Per-pack keys are stored with ".<pack id>" appended.
class Constants {
public:
    template <typename T>
    using Key = Corvix::Storage::PrefStorageKey<T>;

    static constexpr int INITIAL_COINS_VALUE = 2000;
    static constexpr int LEVEL_COUNT_BETWEEN_BONUS_LEVEL = 5;
    static constexpr int TIME_BONUS_LEVEL = 60;    // seconds
    static constexpr int PRICE_JOKER_LETTER = 50;  // coins
    static constexpr int PRICE_JOKER_EMOJI = 100;  // coins
    static constexpr int REWARD_WORD_LEVEL = 10;   // coins
    static constexpr int REWARD_DIGIT_LEVEL = 25;  // coins

    static const Key<int> LEVEL_KEY;
    static const Key<int> BONUS_LEVEL_KEY;
    static const Key<std::string> PROGRESSION_KEY;
    static const Key<std::string> PROGRESS_SELECTED_PACK;
    static const Key<int> EMOJI_JOKER_USE_COUNT;
    static const Key<int> FRIEND_JOKER_USE_COUNT;
    static const Key<int> LETTER_JOKER_USE_COUNT;
    static const Key<int> GAMES_COUNT;
    static const Key<bool> SETTINGS_HAPTICS;
    static const Key<Privacy::Consent> SETTINGS_CONSENT_ADS;
    static const Key<Privacy::Consent> SETTINGS_CONSENT_ANALYTICS;
    // Empty means no choice was recorded yet.
    static const Key<std::string> SETTINGS_CONSENT_ADS_DATE;
    static const Key<std::string> SETTINGS_CONSENT_ANALYTICS_DATE;
    static const Key<int> COINS_KEY;

    // Each remote key with its local default, built once.
    static const std::map<std::string, Vantrel::Services::BoxedValue>& DefaultsRemoteConfig();
};

}  // namespace zib::appendix
