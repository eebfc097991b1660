#include "engine/assets/picture_disk_cache.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

namespace Engine {

namespace {

constexpr char Magic[8] = {'F', 'A', 'C', 'P', 'I', 'X', '1', '\n'};
constexpr const char* EntryExtension = ".pixels";
// An entry is written as "<entry>.pixels.part<pid>-<n>", then renamed into place.
constexpr const char* PartialSuffix = ".part";
// No picture of the game comes near this; a larger size in a header means a damaged file.
constexpr std::uint32_t MaxSide = 16384;

constexpr std::uint64_t FnvOffset = 14695981039346656037ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;

std::uint64_t HashText(const std::string& text) {
    std::uint64_t hash = FnvOffset;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * FnvPrime;
    }
    return hash;
}

// Catches a torn or overwritten entry; eight bytes a step, so it costs little beside reading.
std::uint64_t Checksum(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = FnvOffset;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        hash = (hash ^ word) * FnvPrime;
    }
    for (; i < bytes.size(); ++i) {
        hash = (hash ^ bytes[i]) * FnvPrime;
    }
    return hash;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

template <typename T>
bool ReadValue(std::FILE* file, T& value) {
    return std::fread(&value, sizeof value, 1, file) == 1;
}

template <typename T>
bool WriteValue(std::FILE* file, const T& value) {
    return std::fwrite(&value, sizeof value, 1, file) == 1;
}

bool WriteEntry(const std::filesystem::path& file, const std::string& identity,
                const PictureDiskCache::Pixels& pixels) {
    File out(std::fopen(file.c_str(), "wb"));
    if (!out) {
        return false;
    }
    const auto length = static_cast<std::uint32_t>(identity.size());
    return std::fwrite(Magic, sizeof Magic, 1, out.get()) == 1 && WriteValue(out.get(), length) &&
           std::fwrite(identity.data(), 1, identity.size(), out.get()) == identity.size() &&
           WriteValue(out.get(), static_cast<std::uint32_t>(pixels.width)) &&
           WriteValue(out.get(), static_cast<std::uint32_t>(pixels.height)) &&
           WriteValue(out.get(), Checksum(pixels.rgba)) &&
           std::fwrite(pixels.rgba.data(), 1, pixels.rgba.size(), out.get()) ==
               pixels.rgba.size() &&
           std::fclose(out.release()) == 0;
}

// Removes the oldest entries until the folder's entries fit the budget. Entries another
// writer removes first are simply gone.
void KeepWithinBudget(const std::filesystem::path& folder, std::size_t budget) {
    struct Found {
        std::filesystem::path file;
        std::filesystem::file_time_type written;
        std::uintmax_t bytes;
    };
    std::vector<Found> entries;
    std::uintmax_t total = 0;
    std::error_code error;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        std::error_code itemError;
        const std::string name = item.path().filename().string();
        if (name.find(std::string(EntryExtension) + PartialSuffix) != std::string::npos) {
            // Left by a run that stopped while writing; one still being written is recent.
            const auto written = item.last_write_time(itemError);
            if (!itemError && now - written > std::chrono::minutes(1)) {
                std::filesystem::remove(item.path(), itemError);
            }
            continue;
        }
        if (item.path().extension() != EntryExtension || !item.is_regular_file(itemError)) {
            continue;
        }
        const std::uintmax_t bytes = item.file_size(itemError);
        const auto written = item.last_write_time(itemError);
        if (!itemError) {
            entries.push_back({item.path(), written, bytes});
            total += bytes;
        }
    }
    if (total <= budget) {
        return;
    }
    std::sort(entries.begin(), entries.end(),
              [](const Found& a, const Found& b) { return a.written < b.written; });
    for (const Found& entry : entries) {
        if (total <= budget) {
            break;
        }
        std::error_code removeError;
        std::filesystem::remove(entry.file, removeError);
        total -= entry.bytes;
    }
}

}  // namespace

PictureDiskCache::PictureDiskCache(std::filesystem::path folder, std::size_t byteBudget)
    : _folder(std::move(folder)), _byteBudget(byteBudget) {}

PictureDiskCache::~PictureDiskCache() {
    WaitForWrites();
}

std::string PictureDiskCache::Identity(const std::filesystem::path& source, int width, int height) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(source, error);
    const std::uintmax_t bytes = error ? 0 : std::filesystem::file_size(absolute, error);
    const auto written = error ? std::filesystem::file_time_type{}
                               : std::filesystem::last_write_time(absolute, error);
    if (error) {
        return {};
    }
    // A newer SDL_image may rasterize differently: its version is part of what an entry is.
    // The version built against, not the one running, which would mean opening the library
    // on every start; Debian rebuilds the game when SDL_image's version changes.
    return absolute.string() + "\n" + std::to_string(bytes) + "\n" +
           std::to_string(static_cast<long long>(written.time_since_epoch().count())) + "\n" +
           std::to_string(width) + "x" + std::to_string(height) + "\nSDL_image " +
           std::to_string(SDL_IMAGE_MAJOR_VERSION) + "." + std::to_string(SDL_IMAGE_MINOR_VERSION) +
           "." + std::to_string(SDL_IMAGE_PATCHLEVEL) + "\n";
}

std::filesystem::path PictureDiskCache::EntryFile(const std::string& identity) const {
    char name[17];
    std::snprintf(name, sizeof name, "%016llx",
                  static_cast<unsigned long long>(HashText(identity)));
    return _folder / (std::string(name) + EntryExtension);
}

std::optional<PictureDiskCache::Pixels> PictureDiskCache::Find(const std::filesystem::path& source,
                                                               int width, int height) const {
    const std::string identity = Identity(source, width, height);
    if (identity.empty()) {
        return std::nullopt;
    }
    File in(std::fopen(EntryFile(identity).c_str(), "rb"));
    if (!in) {
        return std::nullopt;
    }
    char magic[sizeof Magic];
    std::uint32_t length = 0;
    if (std::fread(magic, sizeof magic, 1, in.get()) != 1 ||
        std::memcmp(magic, Magic, sizeof Magic) != 0 || !ReadValue(in.get(), length) ||
        length != identity.size()) {
        return std::nullopt;
    }
    std::string stored(length, '\0');
    std::uint32_t storedWidth = 0;
    std::uint32_t storedHeight = 0;
    std::uint64_t checksum = 0;
    if (std::fread(stored.data(), 1, length, in.get()) != length || stored != identity ||
        !ReadValue(in.get(), storedWidth) || !ReadValue(in.get(), storedHeight) ||
        !ReadValue(in.get(), checksum) || storedWidth == 0 || storedHeight == 0 ||
        storedWidth > MaxSide || storedHeight > MaxSide) {
        return std::nullopt;
    }
    Pixels pixels;
    pixels.width = static_cast<int>(storedWidth);
    pixels.height = static_cast<int>(storedHeight);
    pixels.rgba.resize(static_cast<std::size_t>(storedWidth) * storedHeight * 4u);
    if (std::fread(pixels.rgba.data(), 1, pixels.rgba.size(), in.get()) != pixels.rgba.size() ||
        std::fgetc(in.get()) != EOF || Checksum(pixels.rgba) != checksum) {
        return std::nullopt;
    }
    return pixels;
}

void PictureDiskCache::Keep(const std::filesystem::path& source, int width, int height,
                            Pixels pixels) {
    std::string identity = Identity(source, width, height);
    if (identity.empty() || pixels.rgba.empty()) {
        return;
    }
    std::erase_if(_writes, [](Platform::BackgroundTask& task) {
        if (!task.IsFinished()) {
            return false;
        }
        task.Wait();
        return true;
    });
    // Written under a name of its own and renamed, so a reader never sees half an entry
    // under the entry's name (a crash may still leave one, which the checksum catches).
    static std::atomic<unsigned> writes{0};
    const std::filesystem::path file = EntryFile(identity);
    const std::filesystem::path partial =
        file.string() + PartialSuffix + std::to_string(::getpid()) + "-" + std::to_string(writes++);
    _writes.push_back(Platform::BackgroundTask::Start([folder = _folder, budget = _byteBudget, file,
                                                       partial, identity = std::move(identity),
                                                       pixels = std::move(pixels)] {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (WriteEntry(partial, identity, pixels)) {
            std::filesystem::rename(partial, file, error);
        }
        if (error || std::filesystem::exists(partial, error)) {
            std::filesystem::remove(partial, error);
        }
        KeepWithinBudget(folder, budget);
    }));
}

bool PictureDiskCache::IsEmpty() const {
    std::error_code error;
    return std::filesystem::directory_iterator(_folder, error) ==
           std::filesystem::directory_iterator();
}

void PictureDiskCache::WaitForWrites() {
    for (Platform::BackgroundTask& task : _writes) {
        task.Wait();
    }
    _writes.clear();
}

}  // namespace Engine
