#pragma once

#include <filesystem>
#include <string_view>

namespace Engine {

// The game's two faces.
inline constexpr std::string_view RegularFontFile = "NotoSans-Regular.ttf";
inline constexpr std::string_view BoldFontFile = "NotoSans-Bold.ttf";

// Finds a font file by name: the assets' Fonts folder first (FACTILE_ASSETS_DIR, then the
// source tree's assets), then the system's Noto fonts. Throws std::runtime_error naming the
// file and the places searched when it is nowhere.
std::filesystem::path FindFontFile(std::string_view fileName);

}  // namespace Engine
