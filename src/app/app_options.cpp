#include "app/app_options.h"

#include "engine/particles/particle_emitter.h"
#include "game/model/pack.h"
#include "game/support/constants.h"
#include "game/support/progress.h"
#include "platform/device/device_language.h"
#include "platform/paths/data_directory.h"
#include "platform/random/random.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace app {

namespace {

// The largest side accepted: a software surface of 8192 x 8192 already takes 256 MB.
constexpr int MaxSide = 8192;

std::optional<int> Side(std::string_view text) {
    int value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || value <= 0 ||
        value > MaxSide) {
        return std::nullopt;
    }
    return value;
}

// A whole number above 0, such as a count of frames.
std::optional<std::uint64_t> PositiveCount(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || value == 0) {
        return std::nullopt;
    }
    return value;
}

// "X,Y@F": a canvas point and a frame number.
std::optional<AppOptions::Tap> ParseTap(std::string_view text) {
    const std::size_t comma = text.find(',');
    const std::size_t at = text.find('@');
    if (comma == std::string_view::npos || at == std::string_view::npos || at < comma) {
        return std::nullopt;
    }
    AppOptions::Tap tap;
    const auto number = [](std::string_view part, auto& value) {
        const auto [end, failure] = std::from_chars(part.data(), part.data() + part.size(), value);
        return failure == std::errc() && end == part.data() + part.size();
    };
    int x = 0;
    int y = 0;
    if (!number(text.substr(0, comma), x) || !number(text.substr(comma + 1, at - comma - 1), y) ||
        !number(text.substr(at + 1), tap.frame) || x < 0 || y < 0) {
        return std::nullopt;
    }
    tap.x = static_cast<float>(x);
    tap.y = static_cast<float>(y);
    return tap;
}

}  // namespace

const char* AppOptions::Usage() {
    return "Usage: factile [--scene <Name>] [--frames N] [--screenshot out.png] [--data-dir <dir>] "
           "[--language <name>] [--size WxH] [--consent agree|refuse] [--tap X,Y@F]... "
           "[--pack <id>] [--print-first-frame-time] [--autoplay [--shot-every N] "
           "[--autoplay-packs N]] [--print-saves] [--print-home-time] [--levels-left N] "
           "[--seed N] [--tour <dir>]\n"
           "  --scene       open a scene by name: Start (the default), Home, Showcase, WordLevel,\n"
           "                BonusLevel\n"
           "  --frames      stop after N frames\n"
           "  --screenshot  draw offscreen, without a display, and write the last frame as PNG\n"
           "  --data-dir    keep the player's data in this directory\n"
           "  --language    use this language instead of the device's (English, French)\n"
           "  --size        window or screenshot size in pixels, such as 1080x1920 (540x960)\n"
           "  --consent     store both privacy choices first, as if the consent gate had been\n"
           "                answered on an earlier run (agree or refuse)\n"
           "  --tap         tap the canvas point X,Y (of 1080 x 1920, from the bottom left) on\n"
           "                frame F; repeatable\n"
           "  --pack        the pack whose levels the WordLevel and BonusLevel scenes play\n"
           "  --print-first-frame-time  print the steady clock in nanoseconds once the first\n"
           "                frame is shown (for the start-up benchmark)\n"
           "  --autoplay    play every pack through the screens by tapping them, then quit;\n"
           "                offscreen at full speed with --screenshot\n"
           "  --shot-every  with --autoplay and --screenshot, also write out-<frame>.png every\n"
           "                N frames\n"
           "  --autoplay-packs  with --autoplay, quit once N more packs are finished\n"
           "  --print-saves print a line of what the game has stored each time it changes\n"
           "  --print-home-time  print the steady clock in nanoseconds once the home screen\n"
           "                is first drawn (for the start-up benchmark); exit with status 1\n"
           "                when it has not come within --frames frames (600 without)\n"
           "  --levels-left store every pack as finished but the last, which keeps its last N\n"
           "                word levels and the bonus levels after them to play\n"
           "  --seed        shuffle letters and pictures the same way on every run with this seed\n"
           "  --tour        offscreen, play through every screen and panel and write a\n"
           "                screenshot of each into this folder as NN-<screen>.png\n";
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& arguments,
                                            std::string& error) {
    AppOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            continue;
        }
        if (flag == "--print-first-frame-time") {
            options.printFirstFrameTime = true;
            continue;
        }
        if (flag == "--print-home-time") {
            options.printHomeTime = true;
            continue;
        }
        if (flag == "--print-saves") {
            options.printSaves = true;
            continue;
        }
        if (flag == "--autoplay") {
            options.autoplay = true;
            continue;
        }
        const bool takesValue = flag == "--scene" || flag == "--frames" || flag == "--screenshot" ||
                                flag == "--data-dir" || flag == "--language" || flag == "--size" ||
                                flag == "--consent" || flag == "--tap" || flag == "--pack" ||
                                flag == "--shot-every" || flag == "--autoplay-packs" ||
                                flag == "--levels-left" || flag == "--seed" || flag == "--tour";
        if (!takesValue) {
            error = "Unknown argument: " + flag;
            return std::nullopt;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            error = "Missing value after " + flag;
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        if (flag == "--scene") {
            options.scene = value;
        } else if (flag == "--frames") {
            const std::optional<std::uint64_t> frames = PositiveCount(value);
            if (!frames) {
                error = "--frames takes a whole number of frames above 0, not " + value;
                return std::nullopt;
            }
            options.frames = *frames;
        } else if (flag == "--pack") {
            options.pack = value;
        } else if (flag == "--levels-left") {
            int left = 0;
            const auto [end, failure] =
                std::from_chars(value.data(), value.data() + value.size(), left);
            if (failure != std::errc() || end != value.data() + value.size() || left <= 0) {
                error = "--levels-left takes a whole number of word levels above 0, not " + value;
                return std::nullopt;
            }
            options.levelsLeft = left;
        } else if (flag == "--seed") {
            std::uint64_t seed = 0;
            const auto [end, failure] =
                std::from_chars(value.data(), value.data() + value.size(), seed);
            if (failure != std::errc() || end != value.data() + value.size()) {
                error = "--seed takes a whole number, not " + value;
                return std::nullopt;
            }
            options.seed = seed;
        } else if (flag == "--tour") {
            options.tourDirectory = value;
        } else if (flag == "--shot-every") {
            const std::optional<std::uint64_t> every = PositiveCount(value);
            if (!every) {
                error = "--shot-every takes a whole number of frames above 0, not " + value;
                return std::nullopt;
            }
            options.shotEvery = *every;
        } else if (flag == "--autoplay-packs") {
            const std::optional<std::uint64_t> packs = PositiveCount(value);
            if (!packs || *packs > 1000) {
                error = "--autoplay-packs takes a number of packs from 1 to 1000, not " + value;
                return std::nullopt;
            }
            options.autoplayPacks = static_cast<int>(*packs);
        } else if (flag == "--screenshot") {
            options.screenshot = value;
        } else if (flag == "--size") {
            const std::size_t cross = value.find('x');
            const std::optional<int> width = cross == std::string::npos
                                                 ? std::nullopt
                                                 : Side(std::string_view(value).substr(0, cross));
            const std::optional<int> height = cross == std::string::npos
                                                  ? std::nullopt
                                                  : Side(std::string_view(value).substr(cross + 1));
            if (!width || !height) {
                error =
                    "--size takes a width and a height in pixels from 1 to 8192, such as "
                    "1080x1920, not " +
                    value;
                return std::nullopt;
            }
            options.width = *width;
            options.height = *height;
        } else if (flag == "--tap") {
            const std::optional<Tap> tap = ParseTap(value);
            if (!tap) {
                error = "--tap takes a canvas point and a frame, such as 540,475@40, not " + value;
                return std::nullopt;
            }
            options.taps.push_back(*tap);
        } else if (flag == "--consent") {
            using zib::appendix::Privacy;
            if (value != "agree" && value != "refuse") {
                error = "--consent takes agree or refuse, not " + value;
                return std::nullopt;
            }
            options.consent =
                value == "agree" ? Privacy::Consent::Agree : Privacy::Consent::Disagree;
        } else if (flag == "--data-dir") {
            options.dataDirectory = value;
        } else {
            options.language = value;
        }
    }
    if (options.autoplayPacks != 0 && !options.autoplay) {
        error = "--autoplay-packs counts the packs of --autoplay; give both";
        return std::nullopt;
    }
    std::stable_sort(options.taps.begin(), options.taps.end(),
                     [](const Tap& a, const Tap& b) { return a.frame < b.frame; });
    return options;
}

void ApplyStartOverrides(const AppOptions& options) {
    if (!options.dataDirectory.empty()) {
        Platform::DataDirectory::SetOverride(options.dataDirectory);
    }
    if (!options.language.empty()) {
        Platform::DeviceLanguage::SetOverride(options.language);
    }
    if (options.consent) {
        // A returning player's data folder: the gate was answered on an earlier run.
        using zib::appendix::Privacy;
        Privacy::SetConsent(Privacy::ConsentType::Ads, *options.consent, false);
        Privacy::SetConsent(Privacy::ConsentType::Analytics, *options.consent, false);
    }
    if (options.seed) {
        Platform::Random::Seed(*options.seed);
        Engine::ParticleEmitter::SeedNewEmitters(static_cast<std::uint32_t>(*options.seed));
    }
}

void StoreLevelsLeft(const std::vector<zib::models::Pack>& packs, int levelsLeft) {
    using zib::appendix::Constants;
    using zib::appendix::Progress;
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const zib::models::Pack& pack = packs[i];
        const int levels = static_cast<int>(pack.levels.size());
        const int bonusLevels = static_cast<int>(pack.bonus_levels.size());
        const int level = i + 1 < packs.size() ? levels : std::max(0, levels - levelsLeft);
        Progress::SetLevel(pack, level);
        // The bonus levels an earlier run met on the way: one after every fifth word level.
        Progress::SetBonusLevel(
            pack, i + 1 < packs.size()
                      ? bonusLevels
                      : std::min(bonusLevels, level / Constants::LEVEL_COUNT_BETWEEN_BONUS_LEVEL));
    }
}

}  // namespace app
