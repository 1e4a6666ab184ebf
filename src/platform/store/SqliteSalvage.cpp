#include "platform/store/SqliteSalvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <tuple>

namespace platform::store {
namespace {

constexpr int64_t FIRST = std::numeric_limits<int64_t>::min();
constexpr int64_t LAST = std::numeric_limits<int64_t>::max();

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &_s, nullptr); }
    ~Statement() { sqlite3_finalize(_s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return _s != nullptr; }
    sqlite3_stmt* get() const { return _s; }
    // Steps once after binding `n` to ?1 (when given), from a fresh start.
    int stepWith(std::optional<int64_t> n) {
        sqlite3_reset(_s);
        if (n) sqlite3_bind_int64(_s, 1, *n);
        return sqlite3_step(_s);
    }
    int next() { return sqlite3_step(_s); }

private:
    sqlite3_stmt* _s = nullptr;
};

std::optional<std::string> textColumn(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) != SQLITE_TEXT) return std::nullopt;
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

int64_t midpoint(int64_t lo, int64_t hi) {
    const uint64_t span = uint64_t(hi) - uint64_t(lo);
    return int64_t(uint64_t(lo) + span / 2);
}

}  // namespace

std::optional<StoreValue> SqliteSalvage::decode(sqlite3_stmt* stmt, int kindColumn, int valueColumn) {
    const std::string kind = textColumn(stmt, kindColumn).value_or("");
    const int type = sqlite3_column_type(stmt, valueColumn);
    if ((kind == "text" || kind == "json") && type == SQLITE_TEXT) {
        std::string text = *textColumn(stmt, valueColumn);
        return kind == "text" ? StoreValue::text(std::move(text)) : StoreValue::json(std::move(text));
    }
    if (kind == "flag" && type == SQLITE_INTEGER) return StoreValue::flag(sqlite3_column_int64(stmt, valueColumn) != 0);
    if (kind == "real" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER))
        return StoreValue::real(sqlite3_column_double(stmt, valueColumn));
    if (kind == "real" && type == SQLITE_NULL) return StoreValue::real(std::numeric_limits<double>::quiet_NaN());
    return std::nullopt;
}

SqliteSalvage::Result SqliteSalvage::read(sqlite3* db) {
    Result out;
    if (!db) return out;
    // A file cut short is shorter than its header says; SQLite then refuses
    // it whole. This makes it read the pages that are there (the connection
    // only reads here and is closed afterwards).
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    // The first whole row after a row id: seeking afresh for each row means a
    // page that cannot be read fails only the seeks that land on it.
    Statement probe(db, "SELECT rowid, key, kind, value FROM entries WHERE rowid > ?1 ORDER BY rowid LIMIT 1");
    if (!probe.ok()) return out;

    std::vector<std::tuple<int64_t, std::string, StoreValue>> found;
    std::set<int64_t> readRowids;
    std::map<int64_t, std::string> unreadable;  // rows whose content does not decode (key known or empty)
    const auto take = [&](sqlite3_stmt* s, int64_t rowid) {
        const auto key = textColumn(s, 1);
        const auto value = key ? decode(s, 2, 3) : std::nullopt;
        if (value) {
            found.emplace_back(rowid, *key, *value);
            readRowids.insert(rowid);
        } else {
            unreadable[rowid] = key.value_or("");
        }
    };
    const auto fails = [&](int64_t after) {
        const int rc = probe.stepWith(after);
        return rc != SQLITE_ROW && rc != SQLITE_DONE;
    };

    bool scanClean = true;  // every row of the table was reached
    int64_t after = FIRST;
    for (;;) {
        const int rc = probe.stepWith(after);
        if (rc == SQLITE_ROW) {
            const int64_t rowid = sqlite3_column_int64(probe.get(), 0);
            take(probe.get(), rowid);
            if (rowid == LAST) break;
            after = rowid;
            continue;
        }
        if (rc == SQLITE_DONE) break;
        scanClean = false;
        // Gallop past the stretch that fails, then narrow down to where it ends.
        int64_t bad = after;
        std::optional<int64_t> good;
        for (uint64_t step = 1;; step = std::min<uint64_t>(step * 2, uint64_t(LAST))) {
            const int64_t next = uint64_t(LAST) - uint64_t(bad) <= step ? LAST : int64_t(uint64_t(bad) + step);
            if (!fails(next)) {
                good = next;
                break;
            }
            bad = next;
            if (next == LAST) break;
        }
        if (!good) break;
        int64_t hi = *good;
        for (int64_t lo = bad; uint64_t(hi) - uint64_t(lo) > 1;) {
            const int64_t mid = midpoint(lo, hi);
            (fails(mid) ? lo : hi) = mid;
        }
        after = hi;
    }

    // The key index lists rows of its own; any of them not read yet is fetched
    // by its row id. Read from both ends, so one bad index page hides little.
    std::map<int64_t, std::string> listed;
    bool listComplete = false;
    for (const char* sql : {"SELECT key, rowid FROM entries INDEXED BY sqlite_autoindex_entries_1 ORDER BY key",
                            "SELECT key, rowid FROM entries INDEXED BY sqlite_autoindex_entries_1 ORDER BY key DESC"}) {
        Statement keys(db, sql);
        if (!keys.ok()) break;
        int rc = keys.stepWith(std::nullopt);
        for (; rc == SQLITE_ROW; rc = keys.next())
            listed.emplace(sqlite3_column_int64(keys.get(), 1), textColumn(keys.get(), 0).value_or(""));
        if (rc == SQLITE_DONE) {
            listComplete = true;
            break;
        }
    }
    Statement byRowid(db, "SELECT rowid, key, kind, value FROM entries WHERE rowid = ?1");
    for (const auto& [rowid, key] : listed) {
        if (readRowids.count(rowid) || unreadable.count(rowid)) continue;
        if (byRowid.ok() && byRowid.stepWith(rowid) == SQLITE_ROW)
            take(byRowid.get(), rowid);
        else
            unreadable[rowid] = key;
    }

    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    for (auto& [rowid, key, value] : found) out.rows.emplace_back(std::move(key), std::move(value));

    std::set<int64_t> known(readRowids);
    for (const auto& [rowid, key] : unreadable) known.insert(rowid);
    for (const auto& [rowid, key] : listed) known.insert(rowid);
    size_t total = known.size();
    Statement count(db, "SELECT count(*) FROM entries");
    const bool counted = count.ok() && count.stepWith(std::nullopt) == SQLITE_ROW;
    if (counted) total = std::max(total, size_t(sqlite3_column_int64(count.get(), 0)));
    out.lost = total - out.rows.size();
    out.lostIsExact = counted || listComplete || scanClean;

    std::set<std::string> lostKeys;
    for (const auto& [rowid, key] : unreadable) {
        const auto it = listed.find(rowid);
        const std::string& name = key.empty() && it != listed.end() ? it->second : key;
        if (!name.empty()) lostKeys.insert(name);
    }
    out.lostKeys.assign(lostKeys.begin(), lostKeys.end());
    return out;
}

}  // namespace platform::store
