#pragma once

namespace zib::appendix {

// Names of the values tuned by remote configuration; their defaults are in
// Constants::DefaultsRemoteConfig.
class RemoteConfigKeys {
public:
    static constexpr const char* kTimeBonusLevel = "time_bonus_level";
    static constexpr const char* kPriceJokerLetter = "price_joker_letter";
    static constexpr const char* kPriceJokerEmoji = "price_joker_emoji";
    static constexpr const char* kRewardWordLevel = "reward_word_level";
    static constexpr const char* kRewardDigitLevel = "reward_digit_level";
};

}  // namespace zib::appendix
