#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/background/background_task.h"

namespace Engine {

// Rasterized pictures kept on disk between runs, so a returning player's first frames copy
// the scenery's pixels instead of rasterizing its SVG files again (the largest one takes
// several milliseconds). An entry is found only for the same source file (path, size and
// modification time) at the same drawn size, and only when it reads back whole: a torn or
// foreign file is ignored and made again. Entries are written in the background; once the
// folder holds more than its budget, the oldest are removed.
class PictureDiskCache {
public:
    struct Pixels {
        std::vector<std::uint8_t> rgba;  // packed rows, top row first
        int width = 0;
        int height = 0;
    };

    static constexpr std::size_t DefaultByteBudget = 32u << 20;

    explicit PictureDiskCache(std::filesystem::path folder,
                              std::size_t byteBudget = DefaultByteBudget);
    // Waits for the writes still under way.
    ~PictureDiskCache();
    PictureDiskCache(const PictureDiskCache&) = delete;
    PictureDiskCache& operator=(const PictureDiskCache&) = delete;

    // The pixels kept for `source` rasterized at width x height, if any. Reads files only, so
    // it may be called from several threads at once.
    std::optional<Pixels> Find(const std::filesystem::path& source, int width, int height) const;
    // Keeps the pixels made from `source` at width x height; written in the background.
    void Keep(const std::filesystem::path& source, int width, int height, Pixels pixels);
    // Waits until every entry kept so far is written (tests, and the destructor).
    void WaitForWrites();

    const std::filesystem::path& Folder() const { return _folder; }
    // True when no entry has been kept yet (a first run, or the folder was cleared).
    bool IsEmpty() const;

private:
    // What an entry is made from, written at its start and compared on reading; empty when
    // the source cannot be inspected.
    static std::string Identity(const std::filesystem::path& source, int width, int height);
    std::filesystem::path EntryFile(const std::string& identity) const;

    std::filesystem::path _folder;
    std::size_t _byteBudget;
    std::vector<Platform::BackgroundTask> _writes;
};

}  // namespace Engine
