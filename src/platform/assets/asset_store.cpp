#include "platform/assets/asset_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/background/background_task.h"

namespace Platform {
namespace {

constexpr const char* EmojiPrefix = "Emojis/";
constexpr const char* EmojiTable = "Emojis/emojis";
constexpr const char* SystemFontDirectory = "/usr/share/fonts/truetype/noto";

struct State {
    std::mutex mutex;
    std::filesystem::path root;  // set by SetRoot; empty means the default search
    // The emoji table of the root it was read from, so a root change reads it again.
    std::filesystem::path emojiTableRoot;
    std::optional<std::unordered_map<std::string, std::string>> emojiTable;
    std::string emojiPackage;  // folder of the pictures under node_modules
    // Reading the table in the background (PreloadEmojiTable), under a lock of its own: the
    // reading takes `mutex`.
    std::mutex emojiTableLoadMutex;
    std::optional<BackgroundTask> emojiTableLoad;
};

State& GetState() {
    static State state;
    return state;
}

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
}

[[noreturn]] void NotFound(std::string_view logicalPath) {
    throw AssetNotFoundError("no such asset: " + std::string(logicalPath));
}

// A logical path names something inside the assets root: absolute paths and ".." steps would
// reach files elsewhere on the device, so they simply do not exist as assets.
bool IsSafeRelative(std::string_view text) {
    if (text.empty() || text.front() == '/' || text.find('\0') != std::string_view::npos) {
        return false;
    }
    const std::filesystem::path path(text);
    for (const auto& part : path) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

std::filesystem::path Under(const std::filesystem::path& root, std::string_view logicalPath,
                            std::string_view extension) {
    return root / (std::string(logicalPath) + std::string(extension));
}

bool Exists(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::exists(file, error);
}

bool IsFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

std::string ReadWholeFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw AssetReadError("cannot read asset " + file.string() + ": " + std::strerror(errno));
    }
    std::string content;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int readError = errno;
            ::close(fd);
            throw AssetReadError("cannot read asset " + file.string() + ": " +
                                 std::strerror(readError));
        }
        if (count == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return content;
}

std::optional<std::filesystem::path> FindText(std::string_view logicalPath) {
    if (!IsSafeRelative(logicalPath)) {
        return std::nullopt;
    }
    const auto root = AssetStore::Root();
    for (const char* extension : {".json", ".txt"}) {
        auto file = Under(root, logicalPath, extension);
        if (Exists(file)) {
            return file;
        }
    }
    return std::nullopt;
}

// The emoji table maps an emoji name to the file stem of its picture in the npm package.
// Read once per root; an absent table means no emoji names are known.
std::unordered_map<std::string, std::string> LoadEmojiTable(std::string& package) {
    std::unordered_map<std::string, std::string> table;
    const auto file = FindText(EmojiTable);
    if (!file) {
        return table;
    }
    const std::string text = ReadWholeFile(*file);
    try {
        const auto json = nlohmann::json::parse(text);
        package = json.at("package").get<std::string>();
        for (const auto& [name, stem] : json.at("emojis").items()) {
            table.emplace(name, stem.get<std::string>());
        }
    } catch (const nlohmann::json::exception& error) {
        throw AssetReadError("cannot read asset " + file->string() +
                             ": not an emoji table: " + error.what());
    }
    if (!IsSafeRelative(package)) {
        throw AssetReadError("cannot read asset " + file->string() +
                             ": the package name is not a relative name");
    }
    return table;
}

// Reads the table of `root` into the state, unless it is there already.
void ReadEmojiTable(const std::filesystem::path& root) {
    State& state = GetState();
    {
        std::lock_guard lock(state.mutex);
        if (state.emojiTable.has_value() && state.emojiTableRoot == root) {
            return;
        }
    }
    // Read without the lock: finding the table asks for the root, which takes it.
    std::string package;
    auto table = LoadEmojiTable(package);
    std::lock_guard lock(state.mutex);
    state.emojiTable = std::move(table);
    state.emojiPackage = std::move(package);
    state.emojiTableRoot = root;
}

std::optional<std::filesystem::path> EmojiPicture(std::string_view name) {
    State& state = GetState();
    {
        std::lock_guard loading(state.emojiTableLoadMutex);
        if (state.emojiTableLoad) {
            state.emojiTableLoad->Wait();
            state.emojiTableLoad.reset();
        }
    }
    const auto root = AssetStore::Root();
    ReadEmojiTable(root);
    std::string stem;
    std::string package;
    {
        std::lock_guard lock(state.mutex);
        const auto found = state.emojiTable->find(std::string(name));
        if (found == state.emojiTable->end()) {
            return std::nullopt;
        }
        stem = found->second;
        package = state.emojiPackage;
    }
    if (!IsSafeRelative(stem) || stem.find('/') != std::string::npos) {
        return std::nullopt;
    }
    // The package is installed in the project root (the assets root's parent) by the setup
    // step, or shipped next to the executable.
    const std::filesystem::path packagePath = std::filesystem::path("node_modules") / package;
    // "assets/" and "./assets" name the same folder as "assets"; its parent is the project.
    std::error_code error;
    auto assets = std::filesystem::absolute(root, error).lexically_normal();
    if (!assets.has_filename()) {
        assets = assets.parent_path();
    }
    for (const auto& base : {assets.parent_path(), ExecutableDirectory()}) {
        if (base.empty()) {
            continue;
        }
        auto file = base / packagePath / (stem + ".svg");
        if (IsFile(file)) {
            return file;
        }
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path AssetStore::Root() {
    {
        State& state = GetState();
        std::lock_guard lock(state.mutex);
        if (!state.root.empty()) {
            return state.root;
        }
    }
    if (const char* fromEnvironment = std::getenv("FACTILE_ASSETS_DIR");
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    if (const auto directory = ExecutableDirectory(); !directory.empty()) {
        auto nextToExecutable = directory / "assets";
        std::error_code error;
        if (std::filesystem::is_directory(nextToExecutable, error)) {
            return nextToExecutable;
        }
    }
    return FACTILE_SOURCE_ASSETS_DIR;
}

void AssetStore::PreloadEmojiTable() {
    State& state = GetState();
    std::lock_guard loading(state.emojiTableLoadMutex);
    if (state.emojiTableLoad) {
        return;
    }
    state.emojiTableLoad = BackgroundTask::Start([root = Root()] {
        try {
            ReadEmojiTable(root);
        } catch (const std::exception&) {
            // Read again, and reported, where a picture is asked for.
        }
    });
}

void AssetStore::SetRoot(std::filesystem::path root) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.root = std::move(root);
}

std::string AssetStore::ReadText(std::string_view logicalPath) {
    const auto file = FindText(logicalPath);
    if (!file) {
        NotFound(logicalPath);
    }
    return ReadWholeFile(*file);
}

bool AssetStore::TextExists(std::string_view logicalPath) {
    return FindText(logicalPath).has_value();
}

std::filesystem::path AssetStore::PictureFile(std::string_view logicalPath) {
    if (!IsSafeRelative(logicalPath)) {
        NotFound(logicalPath);
    }
    if (logicalPath.starts_with(EmojiPrefix)) {
        if (auto emoji = EmojiPicture(logicalPath.substr(std::strlen(EmojiPrefix)))) {
            return *emoji;
        }
    }
    const auto root = Root();
    for (const char* extension : {".svg", ".png"}) {
        auto file = Under(root, logicalPath, extension);
        if (IsFile(file)) {
            return file;
        }
    }
    NotFound(logicalPath);
}

std::filesystem::path AssetStore::FontFile(std::string_view fileName) {
    const std::string logical = "Fonts/" + std::string(fileName);
    if (!IsSafeRelative(fileName) || fileName.find('/') != std::string_view::npos) {
        NotFound(logical);
    }
    for (const auto& directory : {Root() / "Fonts", std::filesystem::path(SystemFontDirectory)}) {
        auto file = directory / std::string(fileName);
        if (IsFile(file)) {
            return file;
        }
    }
    NotFound(logical);
}

}  // namespace Platform
