#include "engine/text/font_files.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

std::filesystem::path FindFontFile(std::string_view fileName) {
    std::vector<std::filesystem::path> folders;
    if (const char* assets = std::getenv("FACTILE_ASSETS_DIR");
        assets != nullptr && *assets != '\0') {
        folders.emplace_back(std::filesystem::path(assets) / "Fonts");
    }
#ifdef FACTILE_SOURCE_ASSETS_DIR
    folders.emplace_back(std::filesystem::path(FACTILE_SOURCE_ASSETS_DIR) / "Fonts");
#endif
    folders.emplace_back("/usr/share/fonts/truetype/noto");
    std::string searched;
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path candidate = folder / fileName;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
        searched += (searched.empty() ? "" : ", ") + folder.string();
    }
    throw std::runtime_error("Font " + std::string(fileName) + " not found in " + searched);
}

}  // namespace Engine
