#include "platform/prefs/preference_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/store_kill_switch.h"
#include "support/temp_data_dir.h"

namespace {

using Platform::PreferenceStore;
using Platform::PreferenceStoreError;
using testing::HasSubstr;

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs SQL on a database of "another program", created the way such programs do.
void MakeForeignDatabase(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class PreferenceStoreTest : public testing::Test {
protected:
    void TearDown() override { PreferenceStore::ResetDefault(); }

    std::filesystem::path File() const { return _dataDir.Path() / "prefs.sqlite"; }

    TestSupport::TempDataDir _dataDir;
};

TEST_F(PreferenceStoreTest, ValuesRoundTripAndSurviveReopening) {
    {
        PreferenceStore store(File());
        EXPECT_EQ(store.GetInt("coins", 2000), 2000);
        EXPECT_EQ(store.GetString("progress.selected.pack", "none"), "none");
        EXPECT_FALSE(store.HasKey("coins"));

        store.SetInt("coins", 1990);
        store.SetInt("big", -9'000'000'000'000'000'000);
        store.SetString("progress.selected.pack", "pack_sports");
        store.SetString("empty", "");
        store.SetString("quote'; DROP TABLE prefs; --", "\xC3\xA9t\xC3\xA9 \"x\"");
        EXPECT_EQ(store.GetInt("coins", 0), 1990);
    }
    PreferenceStore reopened(File());
    EXPECT_EQ(reopened.GetInt("coins", 0), 1990);
    EXPECT_EQ(reopened.GetInt("big", 0), -9'000'000'000'000'000'000);
    EXPECT_EQ(reopened.GetString("progress.selected.pack", ""), "pack_sports");
    EXPECT_TRUE(reopened.HasKey("empty"));
    EXPECT_EQ(reopened.GetString("empty", "fallback"), "");
    EXPECT_EQ(reopened.GetString("quote'; DROP TABLE prefs; --", ""), "\xC3\xA9t\xC3\xA9 \"x\"");
}

TEST_F(PreferenceStoreTest, WritingOneKindReplacesTheOther) {
    PreferenceStore store(File());
    store.SetString("settings.consent.ads", "2");
    EXPECT_EQ(store.GetInt("settings.consent.ads", -1), -1);

    store.SetInt("settings.consent.ads", 2);
    EXPECT_EQ(store.GetInt("settings.consent.ads", -1), 2);
    EXPECT_EQ(store.GetString("settings.consent.ads", "fallback"), "fallback");

    store.SetString("settings.consent.ads", "text again");
    EXPECT_EQ(store.GetInt("settings.consent.ads", -1), -1);
    EXPECT_EQ(store.GetString("settings.consent.ads", ""), "text again");

    store.DeleteKey("settings.consent.ads");
    EXPECT_FALSE(store.HasKey("settings.consent.ads"));
}

TEST_F(PreferenceStoreTest, WritesAreVisibleToAnotherConnectionWithoutClosing) {
    PreferenceStore writer(File());
    writer.SetInt("coins", 42);
    // A second connection stands for the process after a crash: nothing was closed or flushed.
    PreferenceStore reader(File());
    EXPECT_EQ(reader.GetInt("coins", 0), 42);
    writer.Checkpoint();
    EXPECT_EQ(reader.GetInt("coins", 0), 42);
}

TEST_F(PreferenceStoreTest, NewFileIsPrivateToTheOwnerWhateverTheUmask) {
    const mode_t previous = ::umask(0);
    PreferenceStore store(File());
    store.SetInt("coins", 1);
    ::umask(previous);
    // The journal holds the same data as the database until it is checkpointed.
    for (const std::string suffix : {"", "-wal"}) {
        SCOPED_TRACE(suffix);
        struct stat info {};
        ASSERT_EQ(::stat((File().string() + suffix).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
}

TEST_F(PreferenceStoreTest, DefaultStoreLivesInTheDataDirectory) {
    PreferenceStore::Default().SetInt("coins", 7);
    EXPECT_EQ(PreferenceStore::Default().File(), File());
    PreferenceStore::ResetDefault();
    EXPECT_EQ(PreferenceStore::Default().GetInt("coins", 0), 7);
}

struct RefusedFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* message;  // what the error says after the quoted file name
};

TEST_F(PreferenceStoreTest, FilesThatAreNotOursAreRefusedAndLeftByteForByte) {
    const std::vector<RefusedFile> cases = {
        {"garbage", [](const auto& f) { WriteBytes(f, std::string(4096, 'x')); },
         " is not a SQLite database; it was left untouched."},
        {"short garbage", [](const auto& f) { WriteBytes(f, "hello"); },
         " is not a SQLite database; it was left untouched."},
        {"foreign database",
         [](const auto& f) {
             MakeForeignDatabase(f,
                                 "PRAGMA application_id = 42; CREATE TABLE prefs(key TEXT);"
                                 "INSERT INTO prefs VALUES('coins');");
         },
         " is a database of another application (application_id 42); it was left untouched."},
        {"database without an id",
         [](const auto& f) { MakeForeignDatabase(f, "CREATE TABLE scores(value INTEGER);"); },
         " is a database of another application (application_id 0); it was left untouched."},
        {"our id without our table",
         [](const auto& f) {
             MakeForeignDatabase(f,
                                 "PRAGMA application_id = 1178817612;"
                                 "CREATE TABLE other(value INTEGER);");
         },
         " has no prefs table; it was left untouched."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = _dataDir.Path() / (std::string(c.name) + ".sqlite");
        c.make(file);
        const std::string before = ReadBytes(file);
        try {
            PreferenceStore store(file);
            ADD_FAILURE() << "the file was accepted";
        } catch (const PreferenceStoreError& error) {
            EXPECT_EQ(error.what(), "The preference store '" + file.string() + "'" + c.message);
        }
        EXPECT_EQ(ReadBytes(file), before);
    }
}

// Runs `body` in a child process that SQLite's file layer kills just before its `n`-th write,
// sync, truncation or deletion. True when the child got to the end of `body`.
bool RunKilledAtStoreCall(long n, const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return true;
    }
    if (child == 0) {
        TestSupport::KillAtStoreCall(n);
        try {
            body();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "waitpid failed";
        return true;
    }
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the child failed without being killed";
        return true;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    return false;
}

// The store as the game's earlier versions created it: in place, under a rollback journal, then
// switched to WAL.
void CreateAsEarlierVersionsDid(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open(file.c_str(), &db);
    const int rc = opened != SQLITE_OK
                       ? opened
                       : sqlite3_exec(db,
                                      "BEGIN IMMEDIATE;"
                                      "PRAGMA application_id = 1178817612;"
                                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, int_value INTEGER, "
                                      "text_value TEXT);"
                                      "COMMIT;"
                                      "PRAGMA journal_mode = WAL;",
                                      nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        throw std::runtime_error("the earlier creation failed");
    }
}

// Files beside the store that are neither the store nor SQLite's companions of it: what a
// creation cut short may leave.
std::vector<std::string> Leftovers(const std::filesystem::path& file) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        const std::string store = file.filename().string();
        if (name.starts_with(store) && name != store && name != store + "-wal" &&
            name != store + "-shm" && name != store + "-journal") {
            names.push_back(name);
        }
    }
    return names;
}

// Kills a child process at chosen store calls and starts again on what it left.
class PreferenceStoreCrashTest : public PreferenceStoreTest {
protected:
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "the browser build cannot start a child process to kill";
#endif
    }

    void RemoveStoreFiles() const {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
            std::filesystem::remove(File().string() + suffix);
        }
    }
};

// A crash at each write, sync or deletion of the store's first start in turn: whichever step it
// hits, the next start opens a working store, and a value written before the crash is there.
TEST_F(PreferenceStoreCrashTest, ACrashAtAnyStepOfTheCreationLeavesAStoreThatOpens) {
    bool sawUnfinishedCreation = false;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at store call " + std::to_string(n));
        RemoveStoreFiles();
        const bool finished = RunKilledAtStoreCall(n, [&] {
            PreferenceStore store(File());
            store.SetInt("coins", 1990);
        });
        sawUnfinishedCreation = sawUnfinishedCreation || !Leftovers(File()).empty();

        PreferenceStore store(File());
        const auto coins = store.GetInt("coins", 2000);
        if (finished) {
            EXPECT_EQ(coins, 1990);
        } else {
            EXPECT_TRUE(coins == 2000 || coins == 1990) << coins;
        }
        store.SetInt("coins", 5);
        EXPECT_EQ(store.GetInt("coins", 0), 5);
        EXPECT_THAT(Leftovers(File()), testing::IsEmpty());
        if (finished) {
            break;
        }
        ASSERT_LT(n, 200) << "the first start never finished";
    }
    // The case the recovery is for: the new store half built beside its place.
    EXPECT_TRUE(sawUnfinishedCreation);
}

// Stores made by the game's earlier versions were created in place under a rollback journal,
// then switched to WAL. A phone may still hold one whose creation a crash cut short: the file
// written, the journal of its creation beside it. Each such state opens as a working store.
TEST_F(PreferenceStoreCrashTest, ACreationOfAnEarlierVersionCutShortOpensAsAStore) {
    bool sawUnfinishedCreation = false;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at store call " + std::to_string(n));
        RemoveStoreFiles();
        const bool finished = RunKilledAtStoreCall(n, [&] { CreateAsEarlierVersionsDid(File()); });
        std::error_code error;
        sawUnfinishedCreation =
            sawUnfinishedCreation || (std::filesystem::exists(File().string() + "-journal") &&
                                      std::filesystem::file_size(File(), error) > 0);

        PreferenceStore store(File());
        EXPECT_EQ(store.GetInt("coins", 2000), 2000);
        store.SetInt("coins", 5);
        EXPECT_EQ(store.GetInt("coins", 0), 5);
        if (finished) {
            break;
        }
        ASSERT_LT(n, 200) << "the earlier creation never finished";
    }
    EXPECT_TRUE(sawUnfinishedCreation);
}

// The journal file now stays beside the store between starts. When the store itself is gone
// (deleted by hand, or a backup restored without it), that journal's frames belong to no file,
// and a new store must not take them in.
TEST_F(PreferenceStoreTest, AJournalLeftByADeletedStoreIsNotTakenIntoANewOne) {
    const std::string journal = File().string() + "-wal";
    std::string frames;
    {
        PreferenceStore store(File());
        store.SetInt("coins", 1990);
        frames = ReadBytes(journal);
    }
    ASSERT_GT(frames.size(), 32u) << "the write reached the journal";
    for (const char* suffix : {"", "-shm"}) {
        std::filesystem::remove(File().string() + suffix);
    }
    WriteBytes(journal, frames);

    PreferenceStore fresh(File());
    EXPECT_EQ(fresh.GetInt("coins", 2000), 2000);
    fresh.SetInt("coins", 7);
    EXPECT_EQ(PreferenceStore(File()).GetInt("coins", 0), 7);
}

// A commit that lands inside blocks the journal already has costs about half of one that makes
// the file longer, so the journal is kept to a bounded length, and its file is kept when the
// store closes. Without either, it grows with every write of a session, or starts from nothing
// at every start.
TEST_F(PreferenceStoreTest, TheJournalKeepsItsLengthAcrossWritesAndRestarts) {
    const std::string journal = File().string() + "-wal";
    const auto writeMany = [](PreferenceStore& store) {
        for (int i = 0; i < 300; ++i) {
            store.SetString("progress.progression.pack_animals",
                            std::string(2000, static_cast<char>('a' + i % 26)));
        }
    };
    std::uintmax_t length = 0;
    {
        PreferenceStore store(File());
        writeMany(store);
        length = std::filesystem::file_size(journal);
    }
    // 300 writes of one frame (a page and its 24-byte header) each: far less than all of them.
    EXPECT_LT(length, 100u * (4096 + 24));
    ASSERT_TRUE(std::filesystem::exists(journal)) << "the journal file was removed at close";
    EXPECT_EQ(std::filesystem::file_size(journal), length);

    PreferenceStore reopened(File());
    writeMany(reopened);
    EXPECT_EQ(std::filesystem::file_size(journal), length);
    EXPECT_EQ(reopened.GetString("progress.progression.pack_animals", ""),
              std::string(2000, static_cast<char>('a' + 299 % 26)));
}

// A leftover journal that is not of an unfinished creation does not make a foreign file ours.
TEST_F(PreferenceStoreTest, AJournalOfAnotherDatabaseDoesNotOpenAForeignFile) {
    MakeForeignDatabase(File(),
                        "CREATE TABLE scores(value INTEGER); INSERT INTO scores VALUES(1);");
    std::string journal(512, '\0');
    const unsigned char header[] = {
        0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7, 0, 0,
        0,    1,    0,    0,    0,    0,    0,    0,    0, 2};  // the database had 2 pages
    std::copy(std::begin(header), std::end(header), journal.begin());
    WriteBytes(File().string() + "-journal", journal);
    const std::string before = ReadBytes(File());
    EXPECT_THROW(PreferenceStore store(File()), PreferenceStoreError);
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_EQ(ReadBytes(File().string() + "-journal"), journal);
}

TEST_F(PreferenceStoreTest, EmptyFileBecomesAStore) {
    WriteBytes(File(), "");
    PreferenceStore store(File());
    store.SetInt("coins", 5);
    EXPECT_EQ(store.GetInt("coins", 0), 5);
}

TEST_F(PreferenceStoreTest, UnusableLocationsAreReportedWithTheFileName) {
    const auto directory = _dataDir.Path() / "folder.sqlite";
    std::filesystem::create_directory(directory);
    EXPECT_THROW(
        {
            try {
                PreferenceStore store(directory);
            } catch (const PreferenceStoreError& error) {
                EXPECT_EQ(std::string(error.what()),
                          "The preference store '" + directory.string() +
                              "' is not a regular file; it was left untouched.");
                throw;
            }
        },
        PreferenceStoreError);

    const auto missingFolder = _dataDir.Path() / "missing" / "prefs.sqlite";
    try {
        PreferenceStore store(missingFolder);
        ADD_FAILURE() << "a store was created in a folder that does not exist";
    } catch (const PreferenceStoreError& error) {
        EXPECT_THAT(error.what(), HasSubstr("Cannot create the preference store '" +
                                            missingFolder.string() + "': "));
    }
}

}  // namespace
