#include "platform/prefs/preference_store.h"

#include <sqlite3.h>

#include <string>

#include "platform/paths/data_directory.h"
#include "platform/paths/data_write_back.h"
#include "platform/prefs/store_file.h"

namespace Platform {
namespace {

// Frames the journal may hold before SQLite copies them into the database by itself, after the
// commit that reaches them. The journal then starts again from its beginning, so once it has
// grown this long it keeps its size and its blocks: a commit overwrites blocks the file already
// has, and the sync that makes it durable need not also record a larger file (on ext4 that is
// about half the cost of an append). Each copy costs a few syncs once in so many commits; a
// letter played writes one frame.
constexpr int JournalFramesBeforeCopy = 64;

struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }
};

struct Connection {
    sqlite3* handle = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close(handle); }
};

// Resets a prepared statement when a call leaves, whatever the way out, so the next call starts
// clean and no read transaction stays open.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* _statement;
};

}  // namespace

struct PreferenceStore::Impl {
    std::filesystem::path file;
    // Declared before the statements: members are destroyed in reverse order, and every
    // statement must be finalized before its connection can close.
    Connection connection;
    sqlite3*& db = connection.handle;
    Statement select;
    Statement upsertInt;
    Statement upsertText;
    Statement remove;
    // Prepared once: every player action opens and commits a transaction.
    Statement begin;
    Statement commit;
    int transactionDepth = 0;  // open BeginTransaction calls; 0 outside any transaction

    void Open() {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            Fail("cannot open");
        }
        sqlite3_extended_result_codes(db, 1);
        // Another process (a tool) may hold the lock for a moment; wait instead of failing.
        sqlite3_busy_timeout(db, 2000);
    }

    void Close() {
        sqlite3_close(db);
        db = nullptr;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw PreferenceStoreError("Preference store " + StoreFile::Quoted(file) + ": " + what +
                                   ": " + (db != nullptr ? sqlite3_errmsg(db) : "no connection"));
    }

    void Execute(const char* sql, const char* what) const {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message != nullptr ? message : sqlite3_errmsg(db);
            sqlite3_free(message);
            throw PreferenceStoreError("Preference store " + StoreFile::Quoted(file) + ": " + what +
                                       ": " + text);
        }
    }

    void Prepare(Statement& statement, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement.handle,
                               nullptr) != SQLITE_OK) {
            Fail("cannot prepare a statement");
        }
    }

    void BindKey(sqlite3_stmt* statement, std::string_view key) const {
        if (sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK) {
            Fail("cannot bind a key");
        }
    }

    void RunWrite(sqlite3_stmt* statement, const char* what) const {
        if (sqlite3_step(statement) != SQLITE_DONE) {
            Fail(what);
        }
        DataWriteBack::NoteChange();
    }

    std::int64_t PageCount() const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &statement, nullptr) != SQLITE_OK) {
            Fail("cannot read the size");
        }
        const int rc = sqlite3_step(statement);
        const std::int64_t pages = rc == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        if (rc != SQLITE_ROW) {
            Fail("cannot read the size");
        }
        return pages;
    }

    bool HasPrefsTable() const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1",
                               -1, &statement, nullptr) != SQLITE_OK) {
            Fail("cannot read the schema");
        }
        sqlite3_bind_text(statement, 1, "prefs", -1, SQLITE_STATIC);
        const int rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            Fail("cannot read the schema");
        }
        return rc == SQLITE_ROW;
    }
};

PreferenceStore::PreferenceStore(const std::filesystem::path& file) : _impl(new Impl) {
    _impl->file = file;
    StoreFileState state = StoreFile::Inspect(file);
    if (state == StoreFileState::InterruptedCreation) {
        // The first read replays the journal, which takes the file back to no page at all.
        _impl->Open();
        if (_impl->PageCount() != 0) {
            const std::string message = "The preference store " + StoreFile::Quoted(file) +
                                        " still holds data after its unfinished creation was "
                                        "rolled back; it was left as SQLite recovered it.";
            _impl.reset();
            throw PreferenceStoreError(message);
        }
        _impl->Close();
        state = StoreFileState::Empty;
    }
    if (state != StoreFileState::Ours) {
        StoreFile::Create(file);
    }

    _impl->Open();
    if (!_impl->HasPrefsTable()) {
        const std::string message = "The preference store " + StoreFile::Quoted(file) +
                                    " has no prefs table; it was left untouched.";
        _impl.reset();
        throw PreferenceStoreError(message);
    }
    // A store made by an older version may still be in rollback mode; ours start in WAL mode.
    _impl->Execute("PRAGMA journal_mode = WAL;", "cannot switch to the WAL journal");
    _impl->Execute("PRAGMA synchronous = FULL;", "cannot set synchronous writes");
    _impl->Execute(
        ("PRAGMA wal_autocheckpoint = " + std::to_string(JournalFramesBeforeCopy)).c_str(),
        "cannot set the journal's length");
    // The journal file stays when the store closes (emptied by the closing checkpoint), so the
    // next start writes into its blocks too instead of growing a new file. No size limit is set:
    // with one, SQLite cuts a kept journal down to nothing at close.
    int keepJournal = 1;
    if (sqlite3_file_control(_impl->db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepJournal) !=
        SQLITE_OK) {
        _impl->Fail("cannot keep the journal file");
    }

    _impl->Prepare(_impl->select, "SELECT int_value, text_value FROM prefs WHERE key = ?1");
    _impl->Prepare(_impl->upsertInt,
                   "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, ?2, NULL) "
                   "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, "
                   "text_value = NULL");
    _impl->Prepare(_impl->upsertText,
                   "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, NULL, ?2) "
                   "ON CONFLICT(key) DO UPDATE SET int_value = NULL, "
                   "text_value = excluded.text_value");
    _impl->Prepare(_impl->remove, "DELETE FROM prefs WHERE key = ?1");
    _impl->Prepare(_impl->begin, "BEGIN IMMEDIATE");
    _impl->Prepare(_impl->commit, "COMMIT");
}

PreferenceStore::~PreferenceStore() = default;

namespace {

std::unique_ptr<PreferenceStore>& DefaultStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

PreferenceStore& PreferenceStore::Default() {
    auto& store = DefaultStore();
    if (!store) {
        std::filesystem::path file;
        try {
            file = DataDirectory::Path() / "prefs.sqlite";
        } catch (const std::runtime_error& error) {
            throw PreferenceStoreError(error.what());
        }
        store = std::make_unique<PreferenceStore>(file);
    }
    return *store;
}

PreferenceStore* PreferenceStore::DefaultIfOpen() {
    return DefaultStore().get();
}

void PreferenceStore::ResetDefault() {
    DefaultStore().reset();
}

std::int64_t PreferenceStore::GetInt(std::string_view key, std::int64_t fallback) const {
    sqlite3_stmt* statement = _impl->select.handle;
    StatementUse use(statement);
    _impl->BindKey(statement, key);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
            return sqlite3_column_int64(statement, 0);
        }
        return fallback;
    }
    if (rc != SQLITE_DONE) {
        _impl->Fail("cannot read '" + std::string(key) + "'");
    }
    return fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    sqlite3_stmt* statement = _impl->select.handle;
    StatementUse use(statement);
    _impl->BindKey(statement, key);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 1) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
        }
        return std::string(fallback);
    }
    if (rc != SQLITE_DONE) {
        _impl->Fail("cannot read '" + std::string(key) + "'");
    }
    return std::string(fallback);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    sqlite3_stmt* statement = _impl->select.handle;
    StatementUse use(statement);
    _impl->BindKey(statement, key);
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        _impl->Fail("cannot read '" + std::string(key) + "'");
    }
    return rc == SQLITE_ROW;
}

// Outside an open transaction each write is a single statement, so SQLite runs it as its own
// transaction and, with synchronous FULL, syncs the journal before the call returns.
void PreferenceStore::SetInt(std::string_view key, std::int64_t value) {
    sqlite3_stmt* statement = _impl->upsertInt.handle;
    StatementUse use(statement);
    _impl->BindKey(statement, key);
    sqlite3_bind_int64(statement, 2, value);
    _impl->RunWrite(statement, ("cannot write '" + std::string(key) + "'").c_str());
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    sqlite3_stmt* statement = _impl->upsertText.handle;
    StatementUse use(statement);
    _impl->BindKey(statement, key);
    // A non-null pointer even for an empty value: a null one would store SQL NULL, which
    // reads back as "absent" instead of the empty text that was written.
    static const char EmptyText[] = "";
    const char* data = value.empty() ? EmptyText : value.data();
    if (sqlite3_bind_text(statement, 2, data, static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        _impl->Fail("cannot bind the value of '" + std::string(key) + "'");
    }
    _impl->RunWrite(statement, ("cannot write '" + std::string(key) + "'").c_str());
}

void PreferenceStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* statement = _impl->remove.handle;
    StatementUse use(statement);
    _impl->BindKey(statement, key);
    _impl->RunWrite(statement, ("cannot delete '" + std::string(key) + "'").c_str());
}

void PreferenceStore::BeginTransaction() {
    if (_impl->transactionDepth == 0) {
        // Immediate: the write lock is taken now, so a write inside cannot fail half-way for
        // want of it.
        StatementUse use(_impl->begin.handle);
        _impl->RunWrite(_impl->begin.handle, "cannot begin a transaction");
    } else {
        _impl->Execute("SAVEPOINT inner_action", "cannot begin a nested transaction");
    }
    ++_impl->transactionDepth;
}

void PreferenceStore::CommitTransaction() {
    if (_impl->transactionDepth == 0) {
        throw std::logic_error(
            "PreferenceStore::CommitTransaction without an open transaction; "
            "did you call BeginTransaction?");
    }
    if (_impl->transactionDepth > 1) {
        // Joins the outer transaction: nothing reaches the disk before the outermost commit.
        _impl->Execute("RELEASE inner_action", "cannot end a nested transaction");
        --_impl->transactionDepth;
        return;
    }
    _impl->transactionDepth = 0;
    try {
        StatementUse use(_impl->commit.handle);
        _impl->RunWrite(_impl->commit.handle, "cannot commit");
    } catch (const PreferenceStoreError&) {
        // A failed commit may leave the transaction open; none of it must stay pending.
        if (sqlite3_get_autocommit(_impl->db) == 0) {
            sqlite3_exec(_impl->db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

void PreferenceStore::RollbackTransaction() noexcept {
    if (_impl->transactionDepth == 0) {
        return;
    }
    if (_impl->transactionDepth > 1) {
        sqlite3_exec(_impl->db, "ROLLBACK TO inner_action; RELEASE inner_action", nullptr, nullptr,
                     nullptr);
    } else if (sqlite3_get_autocommit(_impl->db) == 0) {
        sqlite3_exec(_impl->db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    --_impl->transactionDepth;
}

int PreferenceStore::TransactionDepth() const {
    return _impl->transactionDepth;
}

void PreferenceStore::Checkpoint() {
    if (_impl->transactionDepth > 0) {
        return;
    }
    int logFrames = 0;
    int checkpointed = 0;
    // Restart rather than truncate: the next writes reuse the journal's blocks from its start,
    // and a sync of blocks already there costs less than one that also grows the file.
    const int rc = sqlite3_wal_checkpoint_v2(_impl->db, nullptr, SQLITE_CHECKPOINT_RESTART,
                                             &logFrames, &checkpointed);
    // Busy means another connection (a tool) reads the journal; the next checkpoint catches up.
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
        _impl->Fail("cannot checkpoint the journal");
    }
}

const std::filesystem::path& PreferenceStore::File() const {
    return _impl->file;
}

}  // namespace Platform
