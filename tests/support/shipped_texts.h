#pragma once

#include <string>

#include "library/localize/localizer.h"
#include "platform/device/device_language.h"
#include "platform/prefs/preference_store.h"

namespace TestSupport {

// A screen test's start: a fresh preference database, the device set to `deviceLanguage`,
// and the shipped texts loaded (English when the device's language has none).
inline void UseShippedTexts(const std::string& deviceLanguage) {
    Platform::PreferenceStore::ResetDefault();
    Platform::DeviceLanguage::SetOverride(deviceLanguage);
    Corvix::Localize::Localizer::ResetForTesting();
    Corvix::Localize::Localizer::Setup(
        Corvix::Localize::LocalizerSettings("English", "Localizations/", true), true);
}

// Puts back what UseShippedTexts changed.
inline void ForgetShippedTexts() {
    Corvix::Localize::Localizer::ResetForTesting();
    Platform::DeviceLanguage::SetOverride("");
    Platform::PreferenceStore::ResetDefault();
}

}  // namespace TestSupport
