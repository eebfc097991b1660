#include "platform/device/device_language.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using Platform::DeviceLanguage;

TEST(DeviceLanguage, NamesCodesWithOrWithoutRegion) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"en", "English"},
        {"fr", "French"},
        {"de", "German"},
        {"es", "Spanish"},
        {"it", "Italian"},
        {"pt", "Portuguese"},
        {"nl", "Dutch"},
        {"pl", "Polish"},
        {"sv", "Swedish"},
        {"ru", "Russian"},
        {"uk", "Ukrainian"},
        {"tr", "Turkish"},
        {"ar", "Arabic"},
        {"zh", "Chinese"},
        {"ja", "Japanese"},
        {"ko", "Korean"},
        {"hi", "Hindi"},
        {"nb", "Norwegian"},
        {"iw", "Hebrew"},
        {"fr_CA", "French"},
        {"pt-BR", "Portuguese"},
        {"FR", "French"},
        {"de_DE.UTF-8", "German"},
        {"xx", ""},
        {"", ""},
        {"C", ""},
        {"english", ""},
    };
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(DeviceLanguage::NameOfCode(code), name) << code;
    }
}

// Each test runs in its own process under CTest, so the cached system language is read here
// for the first time, from the locale hint SDL honours before the system's own settings.
TEST(DeviceLanguage, SystemLanguageIsTheFirstOneWeCanName) {
    ::unsetenv("FACTILE_LANGUAGE");
    ::setenv("SDL_PREFERRED_LOCALES", "tlh,de_AT,fr", 1);
    EXPECT_EQ(DeviceLanguage::Name(), "German");
}

TEST(DeviceLanguage, OverrideThenEnvironmentReplaceTheSystem) {
    ::setenv("SDL_PREFERRED_LOCALES", "fr", 1);
    ::setenv("FACTILE_LANGUAGE", "it", 1);
    EXPECT_EQ(DeviceLanguage::Name(), "Italian");
    DeviceLanguage::SetOverride("Spanish");
    EXPECT_EQ(DeviceLanguage::Name(), "Spanish");
    DeviceLanguage::SetOverride("de");
    EXPECT_EQ(DeviceLanguage::Name(), "German");
    DeviceLanguage::SetOverride("");
    EXPECT_EQ(DeviceLanguage::Name(), "Italian");
    ::unsetenv("FACTILE_LANGUAGE");
    EXPECT_EQ(DeviceLanguage::Name(), "French");
}

TEST(DeviceLanguage, NothingKnownMeansEnglish) {
    ::unsetenv("FACTILE_LANGUAGE");
    ::setenv("SDL_PREFERRED_LOCALES", "tlh,xx", 1);
    EXPECT_EQ(DeviceLanguage::Name(), "English");
}

}  // namespace
