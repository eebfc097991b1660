#include "game/support/constants.h"

#include "game/support/remote_config_keys.h"

namespace zib::appendix {

const Constants::Key<int> Constants::LEVEL_KEY{"progress.level", 0, true};
const Constants::Key<int> Constants::BONUS_LEVEL_KEY{"progress.bonus.level", 0, true};
const Constants::Key<std::string> Constants::PROGRESSION_KEY{"progress.progression", "", true};
const Constants::Key<std::string> Constants::PROGRESS_SELECTED_PACK{"progress.selected.pack", "",
                                                                    false};
const Constants::Key<int> Constants::EMOJI_JOKER_USE_COUNT{"jokers.emoji.count", 0, false};
const Constants::Key<int> Constants::FRIEND_JOKER_USE_COUNT{"jokers.friend.count", 0, false};
const Constants::Key<int> Constants::LETTER_JOKER_USE_COUNT{"jokers.letter.count", 0, false};
const Constants::Key<int> Constants::GAMES_COUNT{"games.count", 0, false};
const Constants::Key<bool> Constants::SETTINGS_HAPTICS{"settings.haptics", true, false};
const Constants::Key<Privacy::Consent> Constants::SETTINGS_CONSENT_ADS{
    "settings.consent.ads", Privacy::Consent::Unknown, false};
const Constants::Key<Privacy::Consent> Constants::SETTINGS_CONSENT_ANALYTICS{
    "settings.consent.analytics", Privacy::Consent::Unknown, false};
const Constants::Key<std::string> Constants::SETTINGS_CONSENT_ADS_DATE{"settings.consent.ads.date",
                                                                       "", false};
const Constants::Key<std::string> Constants::SETTINGS_CONSENT_ANALYTICS_DATE{
    "settings.consent.analytics.date", "", false};
const Constants::Key<int> Constants::COINS_KEY{"coins", INITIAL_COINS_VALUE, false};

const std::map<std::string, Vantrel::Services::BoxedValue>& Constants::DefaultsRemoteConfig() {
    // Built on first use, after every constant it reads is initialized.
    static const std::map<std::string, Vantrel::Services::BoxedValue> defaults = {
        {RemoteConfigKeys::kTimeBonusLevel, TIME_BONUS_LEVEL},
        {RemoteConfigKeys::kPriceJokerLetter, PRICE_JOKER_LETTER},
        {RemoteConfigKeys::kPriceJokerEmoji, PRICE_JOKER_EMOJI},
        {RemoteConfigKeys::kRewardWordLevel, REWARD_WORD_LEVEL},
        {RemoteConfigKeys::kRewardDigitLevel, REWARD_DIGIT_LEVEL},
    };
    return defaults;
}

}  // namespace zib::appendix
