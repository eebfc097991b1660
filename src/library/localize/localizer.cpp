#include "library/localize/localizer.h"

#include <array>
#include <utility>

#include "library/localize/localize_errors.h"
#include "library/localize/string_file_reader.h"
#include "library/storage/pref_storage.h"
#include "platform/assets/asset_store.h"
#include "platform/device/device_language.h"
#include "platform/log.h"
#include "platform/text/text_format.h"

namespace Corvix::Localize {
namespace {

// A function, not a global, so that no other static's initialization can see it unmade.
LocalizerSettings FirstSettings() {
    return {"English", "Localizations/", false};
}

const Storage::PrefStorageKey<std::string>& LocaleSetting() {
    static const Storage::PrefStorageKey<std::string> key(std::string(Localizer::LocaleSettingKey),
                                                          "");
    return key;
}

// The regional culture each language name stands for when no region is given.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> Cultures{{
    {"English", "en-US"},
    {"French", "fr-FR"},
    {"German", "de-DE"},
    {"Spanish", "es-ES"},
    {"Italian", "it-IT"},
    {"Portuguese", "pt-BR"},
    {"Dutch", "nl-NL"},
    {"Russian", "ru-RU"},
    {"Japanese", "ja-JP"},
    {"Korean", "ko-KR"},
    {"Chinese", "zh-CN"},
    {"Polish", "pl-PL"},
    {"Turkish", "tr-TR"},
    {"Swedish", "sv-SE"},
    {"Danish", "da-DK"},
    {"Norwegian", "nb-NO"},
}};

}  // namespace

std::unique_ptr<Localizer> Localizer::_sharedInstance;

Localizer::Localizer() {
    LoadLocale(CurrentLocale());
}

Localizer& Localizer::Instance() {
    if (!_sharedInstance) {
        // Kept only once the first load has worked, so a failed creation is tried again.
        _sharedInstance.reset(new Localizer());
    }
    return *_sharedInstance;
}

LocalizerSettings& Localizer::Settings() {
    static LocalizerSettings settings = FirstSettings();
    return settings;
}

void Localizer::Setup(const LocalizerSettings& settings, bool reload) {
    Settings() = settings;
    // An instance made by this call has just loaded its locale under these settings: loading
    // it again would read and parse the same string file twice.
    const bool made = !_sharedInstance;
    Localizer& instance = Instance();
    if (reload && !made) {
        instance.LoadLocale(instance.CurrentLocale());
    }
}

std::string Localizer::Localize(std::string_view key) {
    const Localizer& instance = Instance();
    const auto found = instance._loadedStrings.find(key);
    if (found != instance._loadedStrings.end()) {
        return found->second;
    }
    Platform::Log::Warning(
        Platform::Format("[Localizer] String for key '{0}' cannot be localized for '{1}' locale.",
                         key, instance.CurrentLocale()));
    return std::string(key);
}

void Localizer::SelectLocale(const std::string& locale) {
    Localizer& instance = Instance();
    if (locale != instance.CurrentLocale()) {
        instance.LoadLocale(locale);
    }
}

std::string Localizer::CurrentLocale() const {
    const std::string setting = Settings().RestoreSelectedLocale
                                    ? Storage::PrefStorage::GetString(LocaleSetting())
                                    : _currentLocale;
    return setting.empty() ? Platform::DeviceLanguage::Name() : setting;
}

std::string Localizer::CurrentCulture() const {
    const std::string locale = CurrentLocale();
    for (const auto& [language, culture] : Cultures) {
        if (language == locale) {
            return std::string(culture);
        }
    }
    return {};
}

void Localizer::LoadLocale(const std::string& locale) {
    try {
        LoadStrings(locale);
        SetLocaleSetting(locale);
    } catch (const std::exception&) {
        // The wanted locale is given up quietly; only a broken fallback reaches the caller.
        const std::string fallback = Settings().FallbackLocale;
        LoadStrings(fallback);
        SetLocaleSetting(fallback);
    }
}

void Localizer::LoadStrings(const std::string& localeCode) {
    std::string text;
    try {
        text = Platform::AssetStore::ReadText(Settings().LocalizationFolder + localeCode);
    } catch (const Platform::AssetNotFoundError&) {
        throw FileNotFoundError("[Localizer] No string file for locale '" + localeCode + "'.");
    }
    auto report = Internal::StringFileReader::Read(text);
    if (!report.collection) {
        throw StringFileError("[Localizer] String file for locale '" + localeCode +
                              "' cannot be read: " + report.problems.front());
    }
    _loadedStrings.clear();
    for (auto& entry : report.collection->strings) {
        const std::string key = entry.key;
        if (!_loadedStrings.emplace(std::move(entry.key), std::move(entry.value)).second) {
            throw StringFileError("[Localizer] Key '" + key +
                                  "' is repeated in the string file for locale '" + localeCode +
                                  "'.");
        }
    }
}

void Localizer::SetLocaleSetting(const std::string& locale) {
    _currentLocale = locale;
    // Stored whatever the settings say about restoring it; PrefStorage flushes every write.
    Storage::PrefStorage::SetString(LocaleSetting(), locale);
    if (OnLocaleDidChange.HasListeners()) {
        OnLocaleDidChange(locale);
    }
}

void Localizer::ResetForTesting() {
    _sharedInstance.reset();
    Settings() = FirstSettings();
}

}  // namespace Corvix::Localize
