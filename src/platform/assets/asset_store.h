#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform {

// No asset exists under the logical path ("no such asset: Datas/English/packs").
class AssetNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The asset exists but could not be read (permissions, I/O error); the message names the file.
class AssetReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Read-only assets looked up by logical path, without extension: "Datas/English/packs" is
// assets/Datas/English/packs.json. The root is, in order: SetRoot, FACTILE_ASSETS_DIR, an
// "assets" folder next to the executable, and the source tree's assets folder.
class AssetStore {
public:
    static std::filesystem::path Root();
    // An empty path goes back to the environment and the default search.
    static void SetRoot(std::filesystem::path root);

    // Text assets: the logical path plus ".json", then ".txt". Throws AssetNotFoundError or
    // AssetReadError.
    static std::string ReadText(std::string_view logicalPath);
    static bool TextExists(std::string_view logicalPath);

    // Pictures: "<path>.svg", then "<path>.png" under the root. "Emojis/<name>" is looked up
    // in the emoji table (Emojis/emojis.json) and found in the installed @twemoji/svg package.
    // Throws AssetNotFoundError.
    static std::filesystem::path PictureFile(std::string_view logicalPath);
    // Reads the emoji table in the background now, so the first emoji picture asked for (the
    // home screen's pack icons) does not wait for it. A table that cannot be read is left to
    // the first PictureFile, which reports it as usual.
    static void PreloadEmojiTable();

    // Fonts by file name under Fonts/ of the root, then the system's Noto fonts
    // ("NotoSans-Bold.ttf"). Throws AssetNotFoundError.
    static std::filesystem::path FontFile(std::string_view fileName);
};

}  // namespace Platform
