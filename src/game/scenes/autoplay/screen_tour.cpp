#include "game/scenes/autoplay/screen_tour.h"

#include <algorithm>
#include <cstdio>

namespace zib::controllers::scenes {

const std::vector<std::string_view>& ScreenTour::Screens() {
    static const std::vector<std::string_view> screens = {
        "consent-gate",   "privacy",           "loading",         "home",
        "settings",       "privacy-settings",  "tutorial",        "word-level",
        "letter-joker",   "letter-joker-used", "emoji-joker",     "emoji-panel",
        "friend-joker",   "wrong-try",         "word-end",        "error-report",
        "bonus-tutorial", "bonus-countdown",   "bonus-time-over", "bonus-lost",
        "bonus-typing",   "bonus-less",        "bonus-more",      "bonus-success",
        "bonus-won",      "pack-finished",     "game-finished",   BrokenCatalogue,
    };
    return screens;
}

std::string ScreenTour::FileName(std::string_view screen) {
    const auto& screens = Screens();
    const auto found = std::find(screens.begin(), screens.end(), screen);
    if (found == screens.end()) {
        return {};
    }
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", static_cast<int>(found - screens.begin()) + 1);
    return number + std::string(screen) + ".png";
}

std::vector<std::string_view> ScreenTour::Missing(const std::vector<std::string_view>& screens) {
    const bool broken = std::find(screens.begin(), screens.end(), BrokenCatalogue) != screens.end();
    std::vector<std::string_view> missing;
    for (std::string_view screen : Screens()) {
        const bool expected = broken == (screen == BrokenCatalogue);
        if (expected && std::find(screens.begin(), screens.end(), screen) == screens.end()) {
            missing.push_back(screen);
        }
    }
    return missing;
}

}  // namespace zib::controllers::scenes
