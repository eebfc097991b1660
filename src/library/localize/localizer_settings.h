#pragma once

#include <string>
#include <utility>

namespace Corvix::Localize {

// Where the localizer finds its string files and how it picks the locale.
class LocalizerSettings {
public:
    LocalizerSettings(std::string fallbackLocale, std::string localizationFolder,
                      bool restoreSelectedLocale)
        : FallbackLocale(std::move(fallbackLocale)),
          LocalizationFolder(std::move(localizationFolder)),
          RestoreSelectedLocale(restoreSelectedLocale) {}

    // Loaded when the wanted locale cannot be loaded.
    std::string FallbackLocale;
    // Prefix of the string files' logical paths; the locale is appended directly, so it
    // ends with "/".
    std::string LocalizationFolder;
    // When true, the current locale is the one stored in the preference store.
    bool RestoreSelectedLocale;
};

}  // namespace Corvix::Localize
