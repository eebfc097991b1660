#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Platform {

// What lies at the preference store's path, judged from the raw bytes before SQLite may touch
// the file.
enum class StoreFileState {
    Missing,              // nothing there yet
    Empty,                // a file without a byte: it holds no data
    Ours,                 // a database we created
    InterruptedCreation,  // a creation by an older version of the store cut short (below)
};

// The preference database as a file on disk: telling ours from a stranger's before opening it,
// and bringing a new one into the world whole.
class StoreFile {
public:
    // Written into the header of every store we create ("FCTL"), so that a database of another
    // program found under our name is recognised and left alone.
    static constexpr std::uint32_t ApplicationId = 0x4643544C;

    // Throws PreferenceStoreError for a file that is not ours, naming it: such a file is to be
    // left untouched.
    static StoreFileState Inspect(const std::filesystem::path& file);

    // Builds a complete, empty store under a temporary name beside `file`, syncs it and moves
    // it into place in one rename, so a crash at any moment leaves either no store or a whole
    // one, never a half-written file. `file` must be missing or empty (it holds nothing then).
    // The store is in WAL mode from its first byte: opening it writes nothing, and its first
    // commit is the first write it ever gets. Throws PreferenceStoreError.
    static void Create(const std::filesystem::path& file);

    // The file name in single quotes, as every message of the store shows it.
    static std::string Quoted(const std::filesystem::path& file);
};

}  // namespace Platform
