// The screenshot tour's pictures, once tools/tour.sh has written them for one language into
// FACTILE_TOUR_DIR (the test command does, just before): each screen a new player meets is
// there under its place in the tour, as a real 540 x 960 picture that is not one flat colour.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The tour's screens, in the order people look at them.
const std::vector<std::string> ExpectedScreens = {
    "01-consent-gate.png",    "02-privacy.png",
    "03-loading.png",         "04-home.png",
    "05-settings.png",        "06-privacy-settings.png",
    "07-tutorial.png",        "08-word-level.png",
    "09-letter-joker.png",    "10-letter-joker-used.png",
    "11-emoji-joker.png",     "12-emoji-panel.png",
    "13-friend-joker.png",    "14-wrong-try.png",
    "15-word-end.png",        "16-error-report.png",
    "17-bonus-tutorial.png",  "18-bonus-countdown.png",
    "19-bonus-time-over.png", "20-bonus-lost.png",
    "21-bonus-typing.png",    "22-bonus-less.png",
    "23-bonus-more.png",      "24-bonus-success.png",
    "25-bonus-won.png",       "26-pack-finished.png",
    "27-game-finished.png",   "28-broken-catalogue.png",
};

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

TEST(TourScreens, EveryScreenIsARealPictureOfTheWindowSize) {
    const char* folder = std::getenv("FACTILE_TOUR_DIR");
    if (folder == nullptr) {
        GTEST_SKIP() << "FACTILE_TOUR_DIR is not set: the test command sets it after the tour";
    }
    for (const std::string& name : ExpectedScreens) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path << " was not written";
        std::unique_ptr<SDL_Surface, SurfaceFree> loaded(IMG_Load(path.string().c_str()));
        ASSERT_NE(loaded, nullptr) << path << " is not a picture: " << IMG_GetError();
        EXPECT_EQ(loaded->w, 540);
        EXPECT_EQ(loaded->h, 960);
        std::unique_ptr<SDL_Surface, SurfaceFree> pixels(
            SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        ASSERT_NE(pixels, nullptr);
        // A blank or single-colour frame would mean nothing was drawn.
        std::set<std::uint32_t> colours;
        for (int y = 0; y < pixels->h && colours.size() < 64; y += 7) {
            const auto* row = static_cast<const std::uint8_t*>(pixels->pixels) + y * pixels->pitch;
            for (int x = 0; x < pixels->w; x += 7) {
                std::uint32_t colour = 0;
                std::memcpy(&colour, row + x * 4, 4);
                colours.insert(colour);
            }
        }
        EXPECT_GE(colours.size(), 64u) << "nearly one flat colour";
    }
    // Nothing else: a screen the tour writes but nobody looks for is a name that drifted.
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        written.insert(entry.path().filename().string());
    }
    EXPECT_EQ(written, std::set<std::string>(ExpectedScreens.begin(), ExpectedScreens.end()));
}

}  // namespace
