#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/log/Log.h"

namespace platform::store {
namespace {

constexpr const char* CHANNEL = "store";
constexpr int BUSY_TIMEOUT_MS = 2000;
constexpr size_t MAX_FILE_NAME = 255;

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

void bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::string SqliteStore::fileNameFor(std::string_view storeName) {
    static const char* HEX = "0123456789abcdef";
    std::string out;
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

    std::string fault;
    OpenResult result = openFile(fault);
    if (result == OpenResult::Damaged) {
        closeFile();
        if (moveAside(fault)) {
            fault.clear();
            result = openFile(fault);
        } else {
            result = OpenResult::Failed;
        }
    }
    if (result != OpenResult::Opened) {
        closeFile();
        _error = _path.string() + ": " + (fault.empty() ? "cannot open" : fault);
        log::error(CHANNEL, "store '" + _name + "' unusable: " + _error);
        return;
    }
    log::info(CHANNEL, "store '" + _name + "' opened at " + _path.string());
}

SqliteStore::~SqliteStore() { closeFile(); }

SqliteStore::OpenResult SqliteStore::openFile(std::string& fault) {
    const std::string file = _path.string();
    auto failWith = [&](int rc, const std::string& what) {
        fault = what + ": " + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    };

    int rc = sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failWith(rc, "cannot open");
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, BUSY_TIMEOUT_MS);

    // Everything is checked before the first write, so that a file found
    // damaged is moved aside exactly as it was.
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    std::string verdict = (rc == SQLITE_ROW) ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "";
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return failWith(rc, "integrity check failed");
    if (verdict != "ok") {
        fault = "integrity check reports: " + verdict;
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
    if (mode != "wal") log::warning(CHANNEL, "store '" + _name + "': journal mode is " + mode + ", not wal");

    rc = sqlite3_exec(_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failWith(rc, "cannot set synchronous mode");

    rc = sqlite3_exec(_db,
                      "CREATE TABLE IF NOT EXISTS entries ("
                      "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failWith(rc, "cannot create the table");

    struct Statement {
        sqlite3_stmt** target;
        const char* sql;
    };
    const Statement statements[] = {
        {&_put, "INSERT INTO entries(key, kind, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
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

void SqliteStore::closeFile() {
    for (sqlite3_stmt** s : {&_put, &_get, &_remove, &_clear, &_keys}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

bool SqliteStore::moveAside(const std::string& fault) {
    std::filesystem::path aside = _path.string() + ".damaged-" + utcStamp();
    for (int n = 2; std::filesystem::exists(aside); ++n)
        aside = _path.string() + ".damaged-" + utcStamp() + "-" + std::to_string(n);

    std::string renameFault;
    // The journal files belong to the damaged file: they go with it, so that
    // the fresh store does not replay them.
    if (!renameIfPresent(_path, aside, renameFault) ||
        !renameIfPresent(_path.string() + "-wal", aside.string() + "-wal", renameFault) ||
        !renameIfPresent(_path.string() + "-shm", aside.string() + "-shm", renameFault)) {
        log::error(CHANNEL, "store '" + _name + "': damaged database file " + _path.string() +
                                " could not be moved aside: " + renameFault);
        return false;
    }
    _movedAside = aside;
    log::warning(CHANNEL, "store '" + _name + "': damaged database file " + _path.string() + " (" + fault +
                              ") moved aside to " + aside.string() + "; a fresh store is opened");
    return true;
}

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
    _error.clear();
    return true;
}

bool SqliteStore::put(const std::string& key, const StoreValue& value) {
    if (!_db) return runWrite(nullptr, "");
    bindText(_put, 1, key);
    sqlite3_bind_text(_put, 2, StoreValue::kindName(value.kind()), -1, SQLITE_STATIC);
    switch (value.kind()) {
        case StoreValue::Kind::Text:
        case StoreValue::Kind::Json: bindText(_put, 3, value.asText()); break;
        case StoreValue::Kind::Flag: sqlite3_bind_int(_put, 3, value.asFlag() ? 1 : 0); break;
        case StoreValue::Kind::Real:
            // SQLite keeps NaN as NULL; a NULL real reads back as NaN.
            if (std::isnan(value.asReal()))
                sqlite3_bind_null(_put, 3);
            else
                sqlite3_bind_double(_put, 3, value.asReal());
            break;
    }
    return runWrite(_put, "saving key '" + key + "'");
}

std::optional<StoreValue> SqliteStore::readRow(sqlite3_stmt* stmt, const std::string& key) const {
    const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string kind = kindText ? kindText : "";
    int type = sqlite3_column_type(stmt, 1);
    auto text = [&] {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
    };
    if ((kind == "text" || kind == "json") && type == SQLITE_TEXT)
        return kind == "text" ? StoreValue::text(text()) : StoreValue::json(text());
    if (kind == "flag" && type == SQLITE_INTEGER) return StoreValue::flag(sqlite3_column_int64(stmt, 1) != 0);
    if (kind == "real" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER))
        return StoreValue::real(sqlite3_column_double(stmt, 1));
    if (kind == "real" && type == SQLITE_NULL) return StoreValue::real(std::numeric_limits<double>::quiet_NaN());
    log::error(CHANNEL, "store '" + _name + "': bad record for key '" + key + "' in " + _path.string() +
                            " (kind '" + kind + "' with a value of SQLite type " + std::to_string(type) +
                            "); read as absent, left in the file");
    return std::nullopt;
}

std::optional<StoreValue> SqliteStore::get(const std::string& key) const {
    if (!_db) return std::nullopt;
    Reset reset(_get);
    bindText(_get, 1, key);
    int rc = sqlite3_step(_get);
    if (rc == SQLITE_ROW) return readRow(_get, key);
    if (rc != SQLITE_DONE)
        log::error(CHANNEL, "store '" + _name + "': reading key '" + key + "' from " + _path.string() +
                                " failed: " + sqlite3_errmsg(_db));
    return std::nullopt;
}

bool SqliteStore::remove(const std::string& key) {
    if (!_db) return runWrite(nullptr, "");
    bindText(_remove, 1, key);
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
        out.emplace_back(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(_keys, 0)));
    }
    return out;
}

}  // namespace platform::store
