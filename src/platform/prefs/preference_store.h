#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform {

// Raised when the preference database cannot be opened, is not ours, or a statement fails.
// The message always names the database file.
class PreferenceStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The player's key-value preference store: integer and text entries in one SQLite database.
// A write outside a transaction is its own transaction and is durable when the call returns
// (WAL journal, synchronous FULL: the commit syncs the journal, no checkpoint is needed).
// Writes between BeginTransaction and the matching CommitTransaction land together or not at
// all. Keys and values are bound as parameters, never spliced into SQL.
// A file that cannot be opened, or that is a database of someone else, is reported and left
// untouched: it is never deleted or overwritten. A new store appears whole, by a rename (see
// StoreFile::Create); a file whose creation by an older version was cut short (a crash before
// its creating transaction committed) holds nothing yet and is created afresh.
class PreferenceStore {
public:
    // Opens (or creates, mode 0600) the database at `file`. Throws PreferenceStoreError.
    explicit PreferenceStore(const std::filesystem::path& file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The store of the running game: "prefs.sqlite" in the data directory, opened on first
    // use. Throws PreferenceStoreError when it cannot be opened.
    static PreferenceStore& Default();
    // The default store if it is open, else null: for work that has nothing to do on a store
    // that was never opened (a checkpoint at quit must not try to create it then).
    static PreferenceStore* DefaultIfOpen();
    // Closes the default store so the next Default() reopens it (tests point the data
    // directory elsewhere, and restarts are simulated by reopening the real file).
    static void ResetDefault();

    // Reads with a fallback: an absent key, or an entry of the other kind, gives `fallback`.
    std::int64_t GetInt(std::string_view key, std::int64_t fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    bool HasKey(std::string_view key) const;

    // Outside a transaction each call is one durable transaction. An entry keeps one kind:
    // writing an integer replaces a text stored under the same key, and the other way round.
    void SetInt(std::string_view key, std::int64_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    // Transactions nest: the outermost Begin opens one, inner ones join it, and only the
    // outermost Commit makes the writes durable, all of them at once. Rolling back an inner
    // level undoes the writes since its own Begin; rolling back the outermost undoes all.
    // Every Begin needs exactly one Commit or Rollback.
    void BeginTransaction();
    void CommitTransaction();
    // Never throws: it runs while an error is on its way out.
    void RollbackTransaction() noexcept;
    int TransactionDepth() const;

    // Copies the journal into the main file and starts it over. Writes are durable without it;
    // it keeps the journal short, and is meant for moments when nothing waits on the disk
    // (the game going to the background or quitting). Does nothing inside a transaction.
    void Checkpoint();

    const std::filesystem::path& File() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;  // owned: the connection and its prepared statements
};

}  // namespace Platform
