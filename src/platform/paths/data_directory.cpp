#include "platform/paths/data_directory.h"

#include <SDL.h>

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace Platform {
namespace {

std::mutex& OverrideMutex() {
    static std::mutex mutex;
    return mutex;
}

std::filesystem::path& OverridePath() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path ChooseDirectory() {
    {
        std::lock_guard lock(OverrideMutex());
        if (!OverridePath().empty()) {
            return OverridePath();
        }
    }
    if (const char* fromEnvironment = std::getenv("FACTILE_DATA_DIR");
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    // An empty organisation keeps SDL from adding a directory level of its own.
    char* prefPath = SDL_GetPrefPath("", "factile");
    if (prefPath == nullptr) {
        throw std::runtime_error(std::string("Cannot find the player's data directory: ") +
                                 SDL_GetError() + " (set FACTILE_DATA_DIR to choose one)");
    }
    std::filesystem::path chosen(prefPath);
    SDL_free(prefPath);
    return chosen;
}

}  // namespace

std::filesystem::path DataDirectory::Path() {
    std::filesystem::path directory = ChooseDirectory();
    std::error_code error;
    if (std::filesystem::create_directories(directory, error)) {
        std::filesystem::permissions(directory, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
    } else if (error) {
        throw std::runtime_error("Cannot create the data directory '" + directory.string() +
                                 "': " + error.message());
    }
    return directory;
}

void DataDirectory::SetOverride(std::filesystem::path path) {
    std::lock_guard lock(OverrideMutex());
    OverridePath() = std::move(path);
}

}  // namespace Platform
