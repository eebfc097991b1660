#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "library/localize/localizer_settings.h"
#include "platform/events/event.h"

namespace Corvix::Localize {

// Turns text keys into the display texts of the current locale. The locale is the one the
// player last had (when the settings restore it), else the device language; a locale whose
// string file is missing or broken gives way to the fallback locale. Every load remembers
// its locale in the preference store and tells the listeners.
// Main thread only. The one instance is created at first use and lives for the whole process.
class Localizer {
public:
    static constexpr std::string_view LocaleSettingKey = "localizer.locale.selected";

    Localizer(const Localizer&) = delete;
    Localizer& operator=(const Localizer&) = delete;

    // Creates the instance on first use, which loads the current locale. Throws when even the
    // fallback locale cannot be loaded; a later call tries again.
    static Localizer& Instance();
    // The shared settings; changing them loads nothing by itself.
    static LocalizerSettings& Settings();
    // Takes `settings`, creates the instance if needed, and loads the current locale again
    // when `reload` is true (for an instance created earlier under other settings).
    static void Setup(const LocalizerSettings& settings, bool reload);
    // The display text of `key`, or `key` itself (with a warning) when the locale lacks it.
    static std::string Localize(std::string_view key);
    // Loads `locale` unless it is the current locale already.
    static void SelectLocale(const std::string& locale);

    // The locale in force: the stored choice when the settings restore it, else the locale
    // last loaded; when that is empty, the device language.
    std::string CurrentLocale() const;
    // The regional culture of the current locale ("en-US" for "English"); empty for a
    // language this table does not know.
    std::string CurrentCulture() const;

    // Raised with the locale code after each load has been stored, listeners in order.
    Platform::Event<void(const std::string&)> OnLocaleDidChange;

    // Destroys the instance, so that the next use creates a fresh one; also puts the
    // settings back to their first values. Never called by the game.
    static void ResetForTesting();

private:
    Localizer();

    void LoadLocale(const std::string& locale);
    void LoadStrings(const std::string& localeCode);
    void SetLocaleSetting(const std::string& locale);

    static std::unique_ptr<Localizer> _sharedInstance;
    std::string _currentLocale;  // the locale last loaded and stored; empty before
    std::map<std::string, std::string, std::less<>> _loadedStrings;  // key to display text
};

}  // namespace Corvix::Localize
