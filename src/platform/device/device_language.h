#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The English name of the user's first preferred language ("English", "French", "German"),
// from SDL's preferred locales, read once and cached; "English" when nothing is known.
// SetOverride (the --language option) or FACTILE_LANGUAGE replaces it, for testing.
class DeviceLanguage {
public:
    static std::string Name();
    // An empty name goes back to the environment and SDL.
    static void SetOverride(std::string name);
    // English name of an ISO 639-1 code ("fr" gives "French"); empty when unknown.
    static std::string NameOfCode(std::string_view code);
};

}  // namespace Platform
