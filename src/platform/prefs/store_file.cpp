#include "platform/prefs/store_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/prefs/preference_store.h"

namespace Platform {
namespace {

// The fixed header of every SQLite database file.
constexpr std::array<char, 16> SqliteMagic = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                              'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
constexpr std::size_t HeaderSize = 100;
constexpr std::size_t ApplicationIdOffset = 68;

// The fixed start of a rollback journal, and where its header keeps the size the database had,
// in pages, when the journalled transaction began.
constexpr std::array<unsigned char, 8> JournalMagic = {0xd9, 0xd5, 0x05, 0xf9,
                                                       0x20, 0xa1, 0x63, 0xd7};
constexpr std::size_t JournalInitialPagesOffset = 16;

// The files SQLite keeps beside a database while it works on it.
constexpr std::array<const char*, 3> CompanionSuffixes = {"-journal", "-wal", "-shm"};

std::uint32_t BigEndian32(const unsigned char* bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// True when a rollback journal next to `file` belongs to a transaction that began on an empty
// database and never committed: the creation of the store by an older version, which created it
// in place under a rollback journal, cut short. Rolling it back can only give the empty file
// back, so nothing anybody stored is lost by letting SQLite do it.
bool HasInterruptedCreationJournal(const std::filesystem::path& file) {
    std::ifstream in(file.string() + "-journal", std::ios::binary);
    std::array<unsigned char, JournalInitialPagesOffset + 4> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
        return false;
    }
    if (!std::equal(JournalMagic.begin(), JournalMagic.end(), header.begin())) {
        return false;
    }
    return BigEndian32(header.data() + JournalInitialPagesOffset) == 0;
}

// Decides from the raw header bytes, without letting SQLite touch the file, whether an existing
// file is ours. Opening a foreign database in SQLite could replay its journal and so change it.
StoreFileState InspectExistingFile(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        return StoreFileState::Missing;
    }
    const std::string quoted = StoreFile::Quoted(file);
    if (!std::filesystem::is_regular_file(status)) {
        throw PreferenceStoreError("The preference store " + quoted +
                                   " is not a regular file; it was left untouched.");
    }
    const auto size = std::filesystem::file_size(file, error);
    if (!error && size == 0) {
        // A file with no byte in it holds no data; SQLite treats it as an empty database.
        return StoreFileState::Empty;
    }
    std::ifstream in(file, std::ios::binary);
    std::array<char, HeaderSize> header{};
    if (!in.read(header.data(), header.size())) {
        if (!in.is_open()) {
            throw PreferenceStoreError("Cannot read the preference store " + quoted + ": " +
                                       std::strerror(errno));
        }
        throw PreferenceStoreError("The preference store " + quoted +
                                   " is not a SQLite database; it was left untouched.");
    }
    if (!std::equal(SqliteMagic.begin(), SqliteMagic.end(), header.begin())) {
        throw PreferenceStoreError("The preference store " + quoted +
                                   " is not a SQLite database; it was left untouched.");
    }
    const std::uint32_t applicationId =
        BigEndian32(reinterpret_cast<const unsigned char*>(header.data()) + ApplicationIdOffset);
    if (applicationId != StoreFile::ApplicationId) {
        throw PreferenceStoreError("The preference store " + quoted +
                                   " is a database of another application (application_id " +
                                   std::to_string(applicationId) + "); it was left untouched.");
    }
    return StoreFileState::Ours;
}

// Every step of a creation fails with the same start: the store's own name, then what failed.
class Creation {
public:
    explicit Creation(const std::filesystem::path& file)
        : _file(file), _building(file.string() + ".new") {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw PreferenceStoreError("Cannot create the preference store " +
                                   StoreFile::Quoted(_file) + ": " + what);
    }
    [[noreturn]] void FailWithErrno(const std::string& what) const {
        Fail(what + std::strerror(errno));
    }

    // A build cut short by a crash leaves its file, and maybe SQLite's files beside it.
    void RemoveEarlierBuild() const {
        RemoveFile(_building);
        RemoveCompanionsOf(_building);
    }

    // Owner-only permissions before any data goes in, so preferences are never readable by
    // others, whatever the process umask.
    void CreatePrivateFile() const {
        const int fd = ::open(_building.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                Fail("another start of the game is creating it; try again.");
            }
            FailWithErrno("");
        }
        ::fchmod(fd, 0600);
        ::close(fd);
    }

    // Nothing here needs a journal or a sync of SQLite's own: the file becomes the store only
    // once it is synced and renamed, and a crash before that leaves a build that the next
    // start removes. The exclusive lock keeps SQLite from making a shared-memory file for it.
    void BuildEmptyStore() const {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(_building.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            Fail(message);
        }
        static_assert(StoreFile::ApplicationId == 1178817612u, "the PRAGMA below writes this id");
        char* message = nullptr;
        // The last line marks the file as a WAL database in its header, so the store never
        // switches journals (a transaction of its own, with four syncs) when it opens.
        const int rc = sqlite3_exec(
            db,
            "PRAGMA locking_mode = EXCLUSIVE;"
            "PRAGMA synchronous = OFF;"
            "PRAGMA journal_mode = OFF;"
            "BEGIN;"
            "PRAGMA application_id = 1178817612;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT);"
            "COMMIT;"
            "PRAGMA journal_mode = WAL;",
            nullptr, nullptr, &message);
        const std::string text =
            rc == SQLITE_OK ? "" : (message != nullptr ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
            Fail("cannot close the new store");
        }
        if (rc != SQLITE_OK) {
            Fail(text);
        }
    }

    void SyncBuild() const {
        const int fd = ::open(_building.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            FailWithErrno("cannot reopen the new store: ");
        }
        const bool synced = ::fsync(fd) == 0;
        const int syncError = errno;
        ::close(fd);
        if (!synced) {
            errno = syncError;
            FailWithErrno("cannot sync the new store: ");
        }
    }

    // The new file takes the place of nothing or of an empty file, never of a file with data.
    void MoveIntoPlace() const {
        // A journal or WAL left beside a missing or empty store belongs to no data (SQLite
        // itself drops them when it opens an empty database); beside the new file, a WAL of
        // old frames would be replayed into it.
        RemoveCompanionsOf(_file);

        std::error_code error;
        if (std::filesystem::exists(_file, error)) {
            if (std::filesystem::file_size(_file, error) != 0 || error) {
                Fail("a file with data appeared while it was being created; try again.");
            }
            RemoveFile(_file);
        }
        RenameWithoutReplacing();
        SyncFolder();
    }

private:
    void RemoveFile(const std::filesystem::path& path) const {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            FailWithErrno("cannot remove " + StoreFile::Quoted(path) + ": ");
        }
    }

    void RemoveCompanionsOf(const std::filesystem::path& database) const {
        for (const char* suffix : CompanionSuffixes) {
            RemoveFile(database.string() + suffix);
        }
    }

    void RenameWithoutReplacing() const {
#if defined(__linux__) && defined(RENAME_NOREPLACE) && !defined(__EMSCRIPTEN__)
        if (::renameat2(AT_FDCWD, _building.c_str(), AT_FDCWD, _file.c_str(), RENAME_NOREPLACE) ==
            0) {
            return;
        }
        if (errno == EEXIST) {
            Fail("a file appeared while it was being created; try again.");
        }
        // Some file systems cannot refuse to replace; the check below is the next best thing.
        if (errno != EINVAL && errno != ENOSYS) {
            FailWithErrno("cannot move the new store into place: ");
        }
#endif
        std::error_code error;
        if (std::filesystem::exists(_file, error)) {
            Fail("a file appeared while it was being created; try again.");
        }
        if (std::rename(_building.c_str(), _file.c_str()) != 0) {
            FailWithErrno("cannot move the new store into place: ");
        }
    }

    // Makes the rename itself survive a power cut.
    void SyncFolder() const {
        const std::filesystem::path folder =
            _file.has_parent_path() ? _file.parent_path() : std::filesystem::path(".");
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            FailWithErrno("cannot open its folder to sync it: ");
        }
        const bool synced = ::fsync(fd) == 0;
        const int syncError = errno;
        ::close(fd);
        // EINVAL: a file system that keeps no folder data to sync (the browser's memory one).
        if (!synced && syncError != EINVAL) {
            errno = syncError;
            FailWithErrno("cannot sync its folder: ");
        }
    }

    std::filesystem::path _file;
    std::filesystem::path _building;  // the new store until it is moved into place
};

}  // namespace

StoreFileState StoreFile::Inspect(const std::filesystem::path& file) {
    // A creation cut short is recognised first: whatever the half-written file looks like, its
    // journal says that before the crash it was empty.
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error) && HasInterruptedCreationJournal(file)) {
        return StoreFileState::InterruptedCreation;
    }
    return InspectExistingFile(file);
}

void StoreFile::Create(const std::filesystem::path& file) {
    const Creation creation(file);
    creation.RemoveEarlierBuild();
    creation.CreatePrivateFile();
    creation.BuildEmptyStore();
    creation.SyncBuild();
    creation.MoveIntoPlace();
}

std::string StoreFile::Quoted(const std::filesystem::path& file) {
    // Appended piece by piece: "'" + text trips a false -Wrestrict alarm of GCC 12 at -O3.
    std::string quoted(1, '\'');
    quoted += file.string();
    quoted += '\'';
    return quoted;
}

}  // namespace Platform
