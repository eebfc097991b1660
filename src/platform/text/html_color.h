#pragma once

#include <optional>
#include <string_view>

namespace Platform {

// Straight colour, channels in [0, 1]. The engine's colour converts from it.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
    friend constexpr bool operator==(Rgba, Rgba) = default;
};

// Parses "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and the 148 CSS colour names plus
// "transparent" ("red", "Orange": case-insensitive). Absent when the text is none of these.
std::optional<Rgba> ParseHtmlColor(std::string_view text);

}  // namespace Platform
