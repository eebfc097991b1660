#include "library/localize/localizer.h"

#include <gtest/gtest.h>

#include "library/localize/localize_errors.h"
#include "library/localize/localize_extensions.h"
#include "platform/assets/asset_store.h"
#include "platform/device/device_language.h"
#include "platform/prefs/preference_store.h"
#include "support/log_capture.h"
#include "support/temp_data_dir.h"

namespace {

using Corvix::Localize::Localizer;
using Corvix::Localize::LocalizerSettings;

// Fixture string files: English and French are sound, German repeats a key, Spanish is cut
// short, Italian has the wrong shape, Empty has no entries; Other/ holds a second English.
class LocalizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::PreferenceStore::ResetDefault();
        Platform::AssetStore::SetRoot(std::filesystem::path(__FILE__).parent_path() / "fixtures");
        Platform::DeviceLanguage::SetOverride("English");
        Localizer::ResetForTesting();
    }
    void TearDown() override {
        Localizer::ResetForTesting();
        Platform::PreferenceStore::ResetDefault();
        Platform::AssetStore::SetRoot({});
        Platform::DeviceLanguage::SetOverride("");
    }

    static LocalizerSettings GameSettings() { return {"English", "Localizations/", true}; }
    static std::string Stored() {
        return Platform::PreferenceStore::Default().GetString(Localizer::LocaleSettingKey,
                                                              "<absent>");
    }
    static void Store(const std::string& locale) {
        Platform::PreferenceStore::Default().SetString(Localizer::LocaleSettingKey, locale);
    }
    void Listen() {
        _connection = Localizer::Instance().OnLocaleDidChange.Connect(
            [this](const std::string& locale) { _changes.push_back(locale); });
    }

    TestSupport::TempDataDir _dataDir;
    TestSupport::LogCapture _log;
    std::vector<std::string> _changes;
    Platform::Connection _connection;
};

TEST_F(LocalizerTest, FirstStartTakesTheDeviceLanguageAndStoresIt) {
    Platform::DeviceLanguage::SetOverride("French");
    Localizer::Setup(GameSettings(), true);
    EXPECT_EQ(Localizer::Instance().CurrentLocale(), "French");
    EXPECT_EQ(Stored(), "French");
    EXPECT_EQ(Localizer::Localize("btn.see"), "Voir");
    EXPECT_EQ(Corvix::Localize::Localize("lbl.level.format"), "Niveau {0}");
    EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(LocalizerTest, DeviceLanguageWithoutStringFileFallsBackToEnglishQuietly) {
    Platform::DeviceLanguage::SetOverride("Klingon");
    Localizer::Setup(GameSettings(), true);
    EXPECT_EQ(Localizer::Instance().CurrentLocale(), "English");
    EXPECT_EQ(Stored(), "English");
    EXPECT_EQ(Localizer::Localize("btn.see"), "See");
    EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(LocalizerTest, StoredLocaleWinsOverTheDeviceLanguage) {
    Store("French");
    Platform::DeviceLanguage::SetOverride("English");
    Localizer::Setup(GameSettings(), true);
    EXPECT_EQ(Localizer::Instance().CurrentLocale(), "French");
    EXPECT_EQ(Localizer::Localize("btn.see"), "Voir");
}

TEST_F(LocalizerTest, WithoutRestoreTheStoredLocaleIsIgnoredButStillWritten) {
    Store("French");
    Localizer::Setup({"English", "Localizations/", false}, true);
    EXPECT_EQ(Localizer::Instance().CurrentLocale(), "English");
    EXPECT_EQ(Stored(), "English");

    Localizer::SelectLocale("French");
    Store("German");
    EXPECT_EQ(Localizer::Instance().CurrentLocale(), "French");
}

TEST_F(LocalizerTest, SelectLocaleLoadsStoresAndRaisesOnlyOnAChange) {
    Localizer::Setup(GameSettings(), true);
    Listen();
    std::vector<std::string> second;
    auto secondConnection = Localizer::Instance().OnLocaleDidChange.Connect(
        [&](const std::string& locale) { second.push_back(locale + " after " + _changes.back()); });

    Localizer::SelectLocale("English");
    EXPECT_TRUE(_changes.empty());

    Localizer::SelectLocale("French");
    EXPECT_EQ(_changes, std::vector<std::string>{"French"});
    EXPECT_EQ(second, std::vector<std::string>{"French after French"});
    EXPECT_EQ(Stored(), "French");
    EXPECT_EQ(Localizer::Localize("btn.see"), "Voir");
}

TEST_F(LocalizerTest, MissingKeyWarnsWithTheKeyAndLocaleAndShowsTheKey) {
    Localizer::Setup(GameSettings(), true);
    EXPECT_EQ(Localizer::Localize("pack.complete.format"), "pack.complete.format");
    EXPECT_EQ(_log.Warnings(),
              std::vector<std::string>{"[Localizer] String for key 'pack.complete.format' cannot "
                                       "be localized for 'English' locale."});
}

TEST_F(LocalizerTest, EmptyStringFileLoadsAnEmptyTable) {
    Localizer::Setup(GameSettings(), true);
    Localizer::SelectLocale("Empty");
    EXPECT_EQ(Localizer::Instance().CurrentLocale(), "Empty");
    EXPECT_EQ(Localizer::Localize("btn.see"), "btn.see");
    EXPECT_EQ(_log.Warnings().size(), 1u);
}

TEST_F(LocalizerTest, UnusableWantedLocaleGivesWayToTheFallback) {
    const std::vector<std::string> unusable{
        "German",                   // repeated key
        "Spanish",                  // not valid JSON
        "Italian",                  // wrong shape
        "Klingon",                  // no file
        "../Localizations/French",  // outside the folder: not an asset
    };
    Localizer::Setup(GameSettings(), true);
    Localizer::SelectLocale("French");
    Listen();
    for (const auto& locale : unusable) {
        Localizer::SelectLocale("French");
        _changes.clear();
        Localizer::SelectLocale(locale);
        EXPECT_EQ(_changes, std::vector<std::string>{"English"}) << locale;
        EXPECT_EQ(Stored(), "English") << locale;
        EXPECT_EQ(Localizer::Instance().CurrentLocale(), "English") << locale;
        EXPECT_EQ(Localizer::Localize("btn.see"), "See") << locale;
    }
    EXPECT_TRUE(_log.Entries().empty());
}

TEST_F(LocalizerTest, BrokenFallbackReachesTheCallerAndStoresNothing) {
    Localizer::Setup(GameSettings(), true);
    Localizer::SelectLocale("French");

    Localizer::Settings().FallbackLocale = "Klingon";
    try {
        Localizer::SelectLocale("Spanish");
        FAIL() << "expected FileNotFoundError";
    } catch (const Corvix::Localize::FileNotFoundError& error) {
        EXPECT_STREQ(error.what(), "[Localizer] No string file for locale 'Klingon'.");
    }
    EXPECT_EQ(Stored(), "French");

    // A fallback with a repeated key fails after it has filled the table up to the repeat.
    Localizer::Settings().FallbackLocale = "German";
    EXPECT_THROW(Localizer::SelectLocale("Spanish"), Corvix::Localize::StringFileError);
    EXPECT_EQ(Stored(), "French");
    EXPECT_EQ(Localizer::Localize("btn.see"), "Ansehen");
}

TEST_F(LocalizerTest, CreationFailsWhileNothingLoadsAndWorksOnceItDoes) {
    Platform::DeviceLanguage::SetOverride("Klingon");
    Localizer::Settings().FallbackLocale = "Italian";
    EXPECT_THROW(Localizer::Instance(), Corvix::Localize::StringFileError);
    EXPECT_EQ(Stored(), "<absent>");

    Localizer::Settings().FallbackLocale = "English";
    EXPECT_EQ(Localizer::Localize("btn.see"), "See");
    EXPECT_EQ(Stored(), "English");
}

TEST_F(LocalizerTest, SetupReloadsUnderTheNewSettingsOnlyWhenAsked) {
    EXPECT_EQ(Localizer::Localize("btn.see"), "See");
    Listen();

    // Settings alone load nothing.
    Localizer::Settings() = LocalizerSettings("English", "Other/", true);
    EXPECT_EQ(Localizer::Localize("btn.see"), "See");

    Localizer::Setup({"English", "Other/", true}, false);
    EXPECT_TRUE(_changes.empty());
    EXPECT_EQ(Localizer::Localize("btn.see"), "See");

    Localizer::Setup({"English", "Other/", true}, true);
    EXPECT_EQ(_changes, std::vector<std::string>{"English"});
    EXPECT_EQ(Localizer::Localize("btn.see"), "Look");
}

TEST_F(LocalizerTest, CultureFollowsTheCurrentLocale) {
    Localizer::Setup(GameSettings(), true);
    EXPECT_EQ(Localizer::Instance().CurrentCulture(), "en-US");
    Localizer::SelectLocale("French");
    EXPECT_EQ(Localizer::Instance().CurrentCulture(), "fr-FR");
    Localizer::SelectLocale("Empty");
    EXPECT_EQ(Localizer::Instance().CurrentCulture(), "");
}

}  // namespace
