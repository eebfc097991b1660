#include "app/app_options.h"

#include <charconv>

namespace app {

const char* AppOptions::Usage() {
    return "Usage: factile [--scene <Name>] [--frames N] [--screenshot out.png] [--data-dir <dir>] "
           "[--language <name>]\n"
           "  --scene       open a scene by name (Showcase)\n"
           "  --frames      stop after N frames\n"
           "  --screenshot  draw offscreen, without a display, and write the last frame as PNG\n"
           "  --data-dir    keep the player's data in this directory\n"
           "  --language    use this language instead of the device's (English, French)\n";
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
        const bool takesValue = flag == "--scene" || flag == "--frames" || flag == "--screenshot" ||
                                flag == "--data-dir" || flag == "--language";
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
            std::uint64_t frames = 0;
            const auto [end, failure] =
                std::from_chars(value.data(), value.data() + value.size(), frames);
            if (failure != std::errc() || end != value.data() + value.size() || frames == 0) {
                error = "--frames takes a whole number of frames above 0, not " + value;
                return std::nullopt;
            }
            options.frames = frames;
        } else if (flag == "--screenshot") {
            options.screenshot = value;
        } else if (flag == "--data-dir") {
            options.dataDirectory = value;
        } else {
            options.language = value;
        }
    }
    return options;
}

}  // namespace app
