/*
 * Keeps key-value pairs in an SQLite file, one row per key, and replaces the file when it proves
 * damaged. The constructor first settles what an interrupted recovery left, then opens and checks
 * the file; a damaged one goes through replaceDamaged(), which salvages its rows into a side file,
 * moves the old file aside and opens again. Opening prepares statements that the later calls
 * share, so each use has to leave its statement reset. Writes end in runWrite(), which sets or
 * clears the error text; without an open database writes fail and reads come back empty.
 */
#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "platform/log/Log.h"

namespace platform::store {
namespace {

constexpr const char* CHANNEL = "store";
constexpr int BUSY_TIMEOUT_MS = 2000;
constexpr size_t MAX_FILE_NAME = 255;
// Characters of an integrity report a log line shows at most.
constexpr size_t MAX_REPORT = 300;

// The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB, 267, masks to
// 11, SQLITE_CORRUPT. Other failures, such as a locked file, must not count, or an intact store
// would be moved aside.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string utcStamp() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Renames `from` to `to` when `from` exists; true when nothing is left at `from`.
bool renameIfPresent(const std::filesystem::path& from, const std::filesystem::path& to, std::string& fault) {
    std::error_code ec;
    if (!std::filesystem::exists(from, ec)) return true;
    std::filesystem::rename(from, to, ec);
    if (ec) {
        fault = "cannot rename " + from.string() + " to " + to.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Readies a shared statement for its next use when the scope ends, on early returns too. A SELECT
// left on a row would keep its read transaction open.
class Reset {
public:
    explicit Reset(sqlite3_stmt* s) : _s(s) {}
    ~Reset() {
        sqlite3_reset(_s);
        sqlite3_clear_bindings(_s);
    }

private:
    sqlite3_stmt* _s;
};

// SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's string may go away
// before the statement runs.
void bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The value column has no declared type, so SQLite keeps each value in the type it was bound with,
// which SqliteSalvage::decode() checks against the kind. The text primary key also creates the
// automatic index that SqliteSalvage reads by name, so changing the key breaks that second way to
// the rows.
constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)";
constexpr const char* PUT_SQL =
    "INSERT INTO entries(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// Lost keys named in the log line at most.
constexpr size_t MAX_KEYS_NAMED = 10;

// Binds key, kind and value to ?1, ?2, ?3 of an insert.
void bindEntry(sqlite3_stmt* stmt, const std::string& key, const StoreValue& value) {
    bindText(stmt, 1, key);
    sqlite3_bind_text(stmt, 2, StoreValue::kindName(value.kind()), -1, SQLITE_STATIC);
    switch (value.kind()) {
        case StoreValue::Kind::Text:
        case StoreValue::Kind::Json: bindText(stmt, 3, value.asText()); break;
        case StoreValue::Kind::Flag: sqlite3_bind_int(stmt, 3, value.asFlag() ? 1 : 0); break;
        case StoreValue::Kind::Real:
            // SQLite keeps NaN as NULL; a NULL real reads back as NaN.
            if (std::isnan(value.asReal()))
                sqlite3_bind_null(stmt, 3);
            else
                sqlite3_bind_double(stmt, 3, value.asReal());
            break;
    }
}

// Makes renames in the folder durable.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool removeIfPresent(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return !ec;
}

std::string rowsText(size_t n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); }

// "what was saved and what was lost" for the log line.
std::string recoveryText(const SqliteStore::Recovery& r, size_t readable, const std::string& copyFault) {
    // With 3 rows saved, an inexact count of 2 lost and the keys a and b, the text reads: 3 rows
    // saved into the fresh store, at least 2 rows lost (a, b).
    std::string text = rowsText(r.saved) + " saved into the fresh store";
    if (!copyFault.empty()) text += " (the " + rowsText(readable) + " it still gave could not be written: " + copyFault + ")";
    if (!r.lost) return text + "; how many were lost is not known: not even its table can be read";
    text += ", " + std::string(r.lostIsExact ? "" : "at least ") + rowsText(*r.lost) + " lost";
    if (!r.lostKeys.empty()) {
        text += " (";
        for (size_t i = 0; i < r.lostKeys.size() && i < MAX_KEYS_NAMED; ++i) text += (i ? ", " : "") + r.lostKeys[i];
        if (r.lostKeys.size() > MAX_KEYS_NAMED) text += " and " + std::to_string(r.lostKeys.size() - MAX_KEYS_NAMED) + " more";
        text += ")";
    }
    return text;
}

}  // namespace

// Bytes other than a-z, 0-9 and the hyphen become an underscore and two hex digits. The underscore
// itself is escaped and capitals are too, so two names cannot end up in one file, even where the
// file system ignores case. "My_save" gives "_4dy_5fsave.sqlite".
std::string SqliteStore::fileNameFor(std::string_view storeName) {
    static const char* HEX = "0123456789abcdef";
    std::string out;
    // Unsigned, because a byte above 127 in a signed char would be negative and c >> 4 would index
    // outside HEX.
    for (unsigned char c : storeName) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
            out += static_cast<char>(c);
        } else {
            out += '_';
            out += HEX[c >> 4];
            out += HEX[c & 0xf];
        }
    }
    return out + ".sqlite";
}

SqliteStore::SqliteStore(std::filesystem::path dataDir, std::string name) : _name(std::move(name)) {
    if (_name.empty()) {
        _error = "a store needs a name";
        log::error(CHANNEL, "cannot open a store without a name");
        return;
    }
    std::string fileName = fileNameFor(_name);
    _path = dataDir / fileName;
    // The limit applies to the encoded name, where an escaped byte takes three characters: 83
    // capitals make 249, and 7 more for ".sqlite" give 256, one too many.
    if (fileName.size() > MAX_FILE_NAME) {
        _error = "store name too long for a file name";
        log::error(CHANNEL, "store '" + _name + "': name too long for a file name");
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        _error = "cannot create data folder " + dataDir.string() + ": " + ec.message();
        log::error(CHANNEL, "store '" + _name + "': " + _error);
        return;
    }

    // Has to come before openFile(), which would create an empty store in the place that a
    // finished recovered file is waiting to take.
    finishInterruptedRecovery();
    std::string fault;
    OpenResult result = openFile(fault);
    if (result == OpenResult::Damaged) result = replaceDamaged(fault);
    // Damage found again after the replacement also ends here, so there is no second round.
    if (result != OpenResult::Opened) {
        closeFile();
        _error = _path.string() + ": " + (fault.empty() ? "cannot open" : fault);
        log::error(CHANNEL, "store '" + _name + "' unusable: " + _error);
        return;
    }
    log::info(CHANNEL, "store '" + _name + "' opened at " + _path.string());
}

SqliteStore::~SqliteStore() { closeFile(); }

// Damaged means the content is at fault and the file may be replaced; Failed leaves it where it
// is. Either way the connection and some statements may still be set, because replaceDamaged()
// reads through the connection. The caller has to close them.
SqliteStore::OpenResult SqliteStore::openFile(std::string& fault) {
    const std::string file = _path.string();
    auto failWith = [&](int rc, const std::string& what) {
        fault = what + ": " + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    };

    // SQLite takes an empty file for a new database; a store file is never
    // empty once made, so one that is has lost what it held.
    std::error_code ec;
    if (std::filesystem::is_regular_file(_path, ec) && std::filesystem::file_size(_path, ec) == 0 && !ec) {
        fault = "the file is empty";
        return OpenResult::Damaged;
    }
    int rc = sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failWith(rc, "cannot open");
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);

    // Everything is checked before the first write, so that a file found
    // damaged is moved aside exactly as it was.
    sqlite3_stmt* stmt = nullptr;
    // The check yields a single row "ok" when it finds nothing wrong and otherwise rows of
    // problems, so the first row decides.
    rc = sqlite3_prepare_v2(_db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    std::string verdict = (rc == SQLITE_ROW) ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "";
    sqlite3_finalize(stmt);
    // A file that is no database at all usually fails here and not at opening, since SQLite reads
    // the header only when it first needs it. failWith() turns that SQLITE_NOTADB into Damaged.
    if (rc != SQLITE_ROW) return failWith(rc, "integrity check failed");
    if (verdict != "ok") {
        // The report runs over several lines; the log keeps to one.
        for (char& c : verdict)
            if (c == '\n') c = ' ';
        fault = "integrity check reports: " + verdict.substr(0, MAX_REPORT);
        return OpenResult::Damaged;
    }

    // A database whose "entries" table has other columns is not one of ours.
    stmt = nullptr;
    rc = sqlite3_prepare_v2(_db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'entries'", -1,
                            &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    bool hasTable = rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) > 0;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return failWith(rc, "cannot read the schema");
    if (hasTable) {
        stmt = nullptr;
        // Preparing is the whole test: it fails when one of the three columns is missing. Extra
        // columns pass.
        rc = sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM entries LIMIT 0", -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) {
            fault = std::string("not laid out as a store: ") + sqlite3_errmsg(_db);
            return OpenResult::Damaged;
        }
    }

    // journal_mode answers with the mode in force.
    stmt = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    std::string mode = (rc == SQLITE_ROW) ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "";
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return failWith(rc, "cannot set WAL mode");
    // SQLite stays in the old mode when WAL is not possible, and the store carries on with that.
    if (mode != "wal") log::warning(CHANNEL, "store '" + _name + "': journal mode is " + mode + ", not wal");

    // In WAL mode FULL syncs the journal at each commit, which is what makes a write durable when
    // the call returns; NORMAL could lose the latest commits in a power cut. The setting belongs
    // to the connection, so it is made at each opening.
    rc = sqlite3_exec(_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failWith(rc, "cannot set synchronous mode");

    rc = sqlite3_exec(_db, CREATE_TABLE_SQL, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failWith(rc, "cannot create the table");

    struct Statement {
        sqlite3_stmt** target;
        const char* sql;
    };
    // Preparing looks up the table, so this follows its creation. A statement added here has to be
    // added to closeFile() as well, or it stays unfinalized and keeps the connection from going
    // away.
    const Statement statements[] = {
        {&_put, PUT_SQL},
        {&_get, "SELECT kind, value FROM entries WHERE key = ?1"},
        {&_remove, "DELETE FROM entries WHERE key = ?1"},
        {&_clear, "DELETE FROM entries"},
        {&_keys, "SELECT key FROM entries ORDER BY key"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr);
        if (rc != SQLITE_OK) return failWith(rc, "cannot prepare statements");
    }
    return OpenResult::Opened;
}

// The order protects the rows: they are copied to the side file first, then the damaged file moves
// away, and only then does the copy take its name. A stop between those renames leaves a complete
// copy, which finishInterruptedRecovery() puts in place at the next opening.
SqliteStore::OpenResult SqliteStore::replaceDamaged(std::string& fault) {
    // Read what the damaged file still holds before anything touches it;
    // closing must not checkpoint its journal into it either.
    SqliteSalvage::Result salvage = SqliteSalvage::read(_db);
    if (_db) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    closeFile();
    std::string copyFault;
    const bool copied = !salvage.rows.empty() && writeRecovered(salvage.rows, copyFault);
    if (!moveAside()) {
        // The damaged file stays where it is, to be read again next time.
        removeIfPresent(recoveredPath());
        return OpenResult::Failed;
    }
    std::error_code ec;
    if (copied) std::filesystem::rename(recoveredPath(), _path, ec);
    if (ec) copyFault = "cannot rename " + recoveredPath().string() + ": " + ec.message();
    syncFolder(_path.parent_path());
    // Rows read but not written are lost to the fresh store as well.
    const size_t saved = copied && !ec ? salvage.rows.size() : 0;
    std::optional<size_t> lost = salvage.lost;
    // With 10 rows read, 2 unreadable and a failed copy, saved is 0 and lost becomes 12.
    if (lost) *lost += salvage.rows.size() - saved;
    _recovery = Recovery{saved, lost, salvage.lostIsExact, std::move(salvage.lostKeys)};
    log::warning(CHANNEL, "store '" + _name + "': damaged database file " + _path.string() + " (" + fault +
                              ") moved aside to " + _movedAside.string() + "; " +
                              recoveryText(*_recovery, salvage.rows.size(), copyFault));
    // The first reason is logged by now; left in place it could be taken for the cause if the
    // second opening fails.
    fault.clear();
    return openFile(fault);
}

// Works at any stage of opening and more than once, as finalizing a null statement does nothing
// and the pointers are nulled. The null _db is what the other methods test to see that the store
// is not open.
void SqliteStore::closeFile() {
    for (sqlite3_stmt** s : {&_put, &_get, &_remove, &_clear, &_keys}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

bool SqliteStore::moveAside() {
    std::filesystem::path aside = _path.string() + ".damaged-" + utcStamp();
    // A second move within the same second gets the suffix -2, the next one -3. On POSIX a rename
    // onto an existing file would replace it without an error.
    for (int n = 2; std::filesystem::exists(aside); ++n)
        aside = _path.string() + ".damaged-" + utcStamp() + "-" + std::to_string(n);

    std::string renameFault;
    // The journal files belong to the damaged file: they go with it, so that
    // the fresh store does not replay them. They go first: cut short between
    // the renames, the damaged file is still in place, never a fresh store
    // beside a stale journal.
    if (!renameIfPresent(_path.string() + "-wal", aside.string() + "-wal", renameFault) ||
        !renameIfPresent(_path.string() + "-shm", aside.string() + "-shm", renameFault) ||
        !renameIfPresent(_path, aside, renameFault)) {
        log::error(CHANNEL, "store '" + _name + "': damaged database file " + _path.string() +
                                " could not be moved aside: " + renameFault);
        return false;
    }
    _movedAside = aside;
    return true;
}

std::filesystem::path SqliteStore::recoveredPath() const { return _path.string() + ".recovered"; }

void SqliteStore::finishInterruptedRecovery() {
    const std::filesystem::path recovered = recoveredPath();
    // SQLite deletes the rollback journal as part of the commit, so one still lying here means
    // that writeRecovered() did not finish and the file cannot count as complete.
    const std::filesystem::path journal = recovered.string() + "-journal";
    std::error_code ec;
    if (!std::filesystem::exists(recovered, ec)) return;
    // A recovered file is complete once the damaged file is gone: it then
    // becomes the store. Anything else is left from a recovery cut short
    // while the damaged file was still in place; that one is read again.
    if (!std::filesystem::exists(_path, ec) && !std::filesystem::exists(journal, ec)) {
        std::filesystem::rename(recovered, _path, ec);
        if (!ec) {
            syncFolder(_path.parent_path());
            log::warning(CHANNEL, "store '" + _name + "': " + recovered.string() +
                                      ", saved from a damaged file by an earlier run, becomes the store");
            return;
        }
    }
    removeIfPresent(recovered);
    removeIfPresent(journal);
}

// The steps are chained through rc: after the first failure the rest are skipped and control falls
// through to the cleanup. The rows go in as one transaction, so the file gets all of them or none.
bool SqliteStore::writeRecovered(const std::vector<std::pair<std::string, StoreValue>>& rows, std::string& fault) {
    const std::filesystem::path file = recoveredPath();
    removeIfPresent(file);
    removeIfPresent(file.string() + "-journal");
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const auto step = [&](const char* sql) {
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    };
    // WAL is not switched on here, so the finished file has no journal files that would have to be
    // renamed along with it.
    step("PRAGMA synchronous=FULL");
    step(CREATE_TABLE_SQL);
    step("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, PUT_SQL, -1, &put, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
        // If the salvage gave the same key twice, the later row wins through the upsert.
        bindEntry(put, rows[i].first, rows[i].second);
        rc = sqlite3_step(put) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        sqlite3_reset(put);
        sqlite3_clear_bindings(put);
    }
    sqlite3_finalize(put);
    // Skipped after a failure; closing the connection then rolls the transaction back.
    step("COMMIT");
    if (rc != SQLITE_OK) fault = file.string() + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    if (rc == SQLITE_OK) return true;
    log::error(CHANNEL, "store '" + _name + "': rows saved from a damaged file cannot be written to " + fault);
    removeIfPresent(file);
    removeIfPresent(file.string() + "-journal");
    return false;
}

// Expects the parameters to be bound already. No transaction is open around these statements, so
// each one commits by itself, and SQLITE_DONE means that the commit went through.
bool SqliteStore::runWrite(sqlite3_stmt* stmt, const std::string& what) {
    if (!_db) {
        if (_error.empty()) _error = "store not open";
        return false;
    }
    Reset reset(stmt);
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        _error = what + " in " + _path.string() + " failed: " + sqlite3_errmsg(_db);
        log::error(CHANNEL, "store '" + _name + "': " + _error);
        return false;
    }
    // A success wipes the error of an earlier write, so the text speaks of the latest write alone.
    _error.clear();
    return true;
}

bool SqliteStore::put(const std::string& key, const StoreValue& value) {
    // There is no prepared statement to bind to; runWrite() sets the error and returns before it
    // would use the null one.
    if (!_db) return runWrite(nullptr, "");
    bindEntry(_put, key, value);
    return runWrite(_put, "saving key '" + key + "'");
}

std::optional<StoreValue> SqliteStore::readRow(sqlite3_stmt* stmt, const std::string& key) const {
    if (auto value = SqliteSalvage::decode(stmt, 0, 1)) return value;
    const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    log::error(CHANNEL, "store '" + _name + "': bad record for key '" + key + "' in " + _path.string() +
                            " (kind '" + (kindText ? kindText : "") + "' with a value of SQLite type " +
                            std::to_string(sqlite3_column_type(stmt, 1)) + "); read as absent, left in the file");
    return std::nullopt;
}

std::optional<StoreValue> SqliteStore::get(const std::string& key) const {
    if (!_db) return std::nullopt;
    Reset reset(_get);
    bindText(_get, 1, key);
    int rc = sqlite3_step(_get);
    if (rc == SQLITE_ROW) return readRow(_get, key);
    // SQLITE_DONE means the key has no row, an ordinary miss that is not logged.
    if (rc != SQLITE_DONE)
        log::error(CHANNEL, "store '" + _name + "': reading key '" + key + "' from " + _path.string() +
                                " failed: " + sqlite3_errmsg(_db));
    return std::nullopt;
}

bool SqliteStore::remove(const std::string& key) {
    if (!_db) return runWrite(nullptr, "");
    bindText(_remove, 1, key);
    // Deleting a key that is not there also ends in SQLITE_DONE and so returns true.
    return runWrite(_remove, "removing key '" + key + "'");
}

bool SqliteStore::clear() {
    if (!_db) return runWrite(nullptr, "");
    return runWrite(_clear, "clearing");
}

std::vector<std::string> SqliteStore::keys() const {
    std::vector<std::string> out;
    if (!_db) return out;
    Reset reset(_keys);
    while (sqlite3_step(_keys) == SQLITE_ROW) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(_keys, 0));
        // The byte count is asked for after the text, so that it measures the UTF-8 form, and it
        // keeps a key with a zero byte inside whole.
        out.emplace_back(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(_keys, 0)));
    }
    return out;
}

}  // namespace platform::store
