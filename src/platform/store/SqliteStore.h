#pragma once
#include <filesystem>
#include <string_view>

#include "platform/store/IKeyValueStore.h"
#include "platform/store/SqliteSalvage.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::store {

// A named store kept in its own SQLite file in the data folder.
//
// File name: the store name with every byte other than a-z, 0-9 and '-'
// written as '_' plus two lower-case hex digits, then ".sqlite"
// ("zintaroSO" -> "zintaro_53_4f.sqlite", "ZintaroSO" -> "_5aintaro_53_4f.sqlite").
// The result holds no upper-case letter, so two names never share a file, even
// on a filesystem that ignores case, and no name can reach outside the folder.
//
// The file runs in WAL mode with synchronous=FULL and every write is its own
// committed transaction. Keys and values only ever travel as bound parameters.
//
// A file that is empty, is not a database, fails its integrity check or is not
// laid out as a store is damaged. Every row it can still give is read (SqliteSalvage)
// and written, in one transaction, to "<file>.recovered"; the damaged file is
// then renamed to "<file>.damaged-<UTC time>" (with its -wal/-shm companions),
// never deleted, and the recovered file takes its place as the fresh store. One
// log line tells how many rows were saved and how many lost. A recovery cut
// short is finished (or started again from the damaged file, still in place)
// by the next open.
// Any other failure (folder not writable, disk full) leaves the file alone and
// the store not ok(); callers then fall back to a MemoryStore.
class SqliteStore final : public IKeyValueStore {
public:
    SqliteStore(std::filesystem::path dataDir, std::string name);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    static std::string fileNameFor(std::string_view storeName);

    // The store's file.
    const std::filesystem::path& path() const { return _path; }
    // Where a damaged file was moved while opening; empty when none was.
    const std::filesystem::path& movedAsidePath() const { return _movedAside; }
    // What was saved from a damaged file while opening.
    struct Recovery {
        size_t saved = 0;
        std::optional<size_t> lost;  // nothing when not even the file's table could be read
        bool lostIsExact = false;    // else `lost` is a lower bound
        std::vector<std::string> lostKeys;
    };
    // Set when a damaged file was moved aside while opening.
    const std::optional<Recovery>& recovery() const { return _recovery; }

    const std::string& name() const override { return _name; }
    bool persistent() const override { return true; }
    bool ok() const override { return _db != nullptr && _error.empty(); }
    const std::string& lastError() const override { return _error; }

    bool put(const std::string& key, const StoreValue& value) override;
    std::optional<StoreValue> get(const std::string& key) const override;
    bool remove(const std::string& key) override;
    bool clear() override;
    std::vector<std::string> keys() const override;

private:
    enum class OpenResult { Opened, Damaged, Failed };
    OpenResult openFile(std::string& fault);
    void closeFile();
    // Saves what a damaged file still gives, moves it aside and opens the fresh store.
    OpenResult replaceDamaged(std::string& fault);
    bool moveAside();
    void finishInterruptedRecovery();
    bool writeRecovered(const std::vector<std::pair<std::string, StoreValue>>& rows, std::string& fault);
    std::filesystem::path recoveredPath() const;
    bool runWrite(sqlite3_stmt* stmt, const std::string& what);
    std::optional<StoreValue> readRow(sqlite3_stmt* stmt, const std::string& key) const;

    std::string _name;
    std::filesystem::path _path;
    std::filesystem::path _movedAside;
    std::optional<Recovery> _recovery;
    std::string _error;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _put = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _remove = nullptr;
    sqlite3_stmt* _clear = nullptr;
    sqlite3_stmt* _keys = nullptr;
};

}  // namespace platform::store
