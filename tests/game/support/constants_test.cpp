#include "game/support/constants.h"

#include <gtest/gtest.h>

#include "game/support/remote_config_keys.h"
#include "library/storage/pref_storage.h"
#include "platform/prefs/preference_store.h"
#include "services/remote_config.h"
#include "support/log_capture.h"
#include "support/temp_data_dir.h"

namespace {

using zib::appendix::Constants;
using zib::appendix::Privacy;
using zib::appendix::RemoteConfigKeys;

template <typename T>
void ExpectKey(const Corvix::Storage::PrefStorageKey<T>& key, const std::string& name,
               const T& defaultValue, bool perPack) {
    SCOPED_TRACE(name);
    EXPECT_EQ(key.Key(), name);
    EXPECT_EQ(key.DefaultValue(), defaultValue);
    EXPECT_EQ(key.NeedsStorageId(), perPack);
}

TEST(Constants, PreferenceKeysNamesDefaultsAndScope) {
    ExpectKey(Constants::LEVEL_KEY, "progress.level", 0, true);
    ExpectKey(Constants::BONUS_LEVEL_KEY, "progress.bonus.level", 0, true);
    ExpectKey(Constants::PROGRESSION_KEY, "progress.progression", std::string(), true);
    ExpectKey(Constants::PROGRESS_SELECTED_PACK, "progress.selected.pack", std::string(), false);
    ExpectKey(Constants::EMOJI_JOKER_USE_COUNT, "jokers.emoji.count", 0, false);
    ExpectKey(Constants::FRIEND_JOKER_USE_COUNT, "jokers.friend.count", 0, false);
    ExpectKey(Constants::LETTER_JOKER_USE_COUNT, "jokers.letter.count", 0, false);
    ExpectKey(Constants::GAMES_COUNT, "games.count", 0, false);
    ExpectKey(Constants::SETTINGS_HAPTICS, "settings.haptics", true, false);
    ExpectKey(Constants::SETTINGS_CONSENT_ADS, "settings.consent.ads", Privacy::Consent::Unknown,
              false);
    ExpectKey(Constants::SETTINGS_CONSENT_ANALYTICS, "settings.consent.analytics",
              Privacy::Consent::Unknown, false);
    ExpectKey(Constants::SETTINGS_CONSENT_ADS_DATE, "settings.consent.ads.date", std::string(),
              false);
    ExpectKey(Constants::SETTINGS_CONSENT_ANALYTICS_DATE, "settings.consent.analytics.date",
              std::string(), false);
    ExpectKey(Constants::COINS_KEY, "coins", 2000, false);
}

TEST(Constants, RemoteDefaultsAreThirtyTwoBitIntegers) {
    const std::map<std::string, Vantrel::Services::BoxedValue> expected = {
        {"time_bonus_level", 60},
        {"price_joker_letter", 50},
        {"price_joker_emoji", 100},
        {"reward_word_level", 10},
        {"reward_digit_level", 25}};
    EXPECT_EQ(Constants::DefaultsRemoteConfig(), expected);
    for (const auto& [key, value] : Constants::DefaultsRemoteConfig()) {
        EXPECT_TRUE(std::holds_alternative<std::int32_t>(value)) << key;
    }
    EXPECT_STREQ(RemoteConfigKeys::kRewardDigitLevel, "reward_digit_level");
}

TEST(Constants, RemoteReadsBeforeTheServiceIsReady) {
    TestSupport::LogCapture log;
    Vantrel::Services::RemoteConfig::Reset();
    Vantrel::Services::RemoteConfig::SetDefaultsRemoteConfig(Constants::DefaultsRemoteConfig());
    EXPECT_EQ(Vantrel::Services::RemoteConfig::GetInt(RemoteConfigKeys::kPriceJokerEmoji), 100);
    EXPECT_EQ(Vantrel::Services::RemoteConfig::GetFloat(RemoteConfigKeys::kTimeBonusLevel), 0.0f);
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"time_bonus_level is not float."});
    Vantrel::Services::RemoteConfig::Reset();
}

TEST(Privacy, ConsentIsStoredAsItsIntegerAndUnknownNumbersReadAsUnknown) {
    TestSupport::TempDataDir dataDir;
    using Corvix::Storage::PrefStorage;
    EXPECT_EQ(PrefStorage::GetObject(Constants::SETTINGS_CONSENT_ADS), Privacy::Consent::Unknown);
    PrefStorage::SetObject(Constants::SETTINGS_CONSENT_ADS, Privacy::Consent::Agree);
    auto& store = Platform::PreferenceStore::Default();
    EXPECT_EQ(store.GetString("settings.consent.ads", ""), "2");
    EXPECT_EQ(PrefStorage::GetObject(Constants::SETTINGS_CONSENT_ADS), Privacy::Consent::Agree);

    const std::vector<std::pair<std::string, Privacy::Consent>> stored = {
        {"0", Privacy::Consent::Unknown},
        {"1", Privacy::Consent::Disagree},
        {"2", Privacy::Consent::Agree},
        {"3", Privacy::Consent::Unknown},
        {"-1", Privacy::Consent::Unknown},
        // Numbers that only narrow onto a known consent are none.
        {"4294967298", Privacy::Consent::Unknown},
        {"-4294967295", Privacy::Consent::Unknown},
        {"2.5", Privacy::Consent::Unknown}};
    for (const auto& [text, consent] : stored) {
        store.SetString("settings.consent.analytics", text);
        EXPECT_EQ(PrefStorage::GetObject(Constants::SETTINGS_CONSENT_ANALYTICS), consent) << text;
    }
    store.SetString("settings.consent.analytics", "\"Agree\"");
    EXPECT_THROW(PrefStorage::GetObject(Constants::SETTINGS_CONSENT_ANALYTICS),
                 nlohmann::json::type_error);
    Platform::PreferenceStore::ResetDefault();

    EXPECT_EQ(nlohmann::json(Privacy::ConsentType::Analytics), 1);
    EXPECT_EQ(nlohmann::json(1).get<Privacy::ConsentType>(), Privacy::ConsentType::Analytics);
    EXPECT_THROW(nlohmann::json(7).get<Privacy::ConsentType>(), nlohmann::json::other_error);
}

}  // namespace
