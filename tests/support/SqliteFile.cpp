/*
 * Lets tests look inside a SQLite file and spoil chosen parts of it. SQL runs through a
 * short-lived connection in query(), while page size and row ids are decoded from the raw file
 * bytes. The pieces chain: sqlitePages() lists the pages, middlePage() picks one,
 * rowidsOnTableLeaf() tells which rows it holds and overwritePage() destroys it. Row ids have to
 * be read before the overwrite, since the page's type byte is checked.
 */
#include "SqliteFile.h"

#include <sqlite3.h>

#include <fstream>
#include <stdexcept>

#include "TempDir.h"

namespace testsupport {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Errors are not reported: a failed open gives no rows, and a statement that fails midway leaves
// the rows collected until then.
Rows query(const std::filesystem::path& file, const std::string& sql) {
    Rows rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int n, char** values, char**) {
                auto& r = static_cast<Rows*>(out)->emplace_back();
                for (int i = 0; i < n; ++i) r.emplace_back(values[i] ? values[i] : "NULL");
                return 0;
            },
            &rows, nullptr);
    }
    // SQLite usually hands out a handle even when opening fails, so the close is outside the if;
    // closing null does nothing.
    sqlite3_close(db);
    return rows;
}

// Big-endian groups of 7 bits, where the high bit means another byte follows; a ninth byte gives
// all its 8 bits. 0x81 0x00 reads as (1 << 7) | 0 = 128. `at` ends just past the number, so calls
// can follow each other.
uint64_t readVarint(const std::string& bytes, size_t& at) {
    uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(at++));
        if (i == 8) return (v << 8) | b;
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80)) break;
    }
    return v;
}

unsigned be16(const std::string& bytes, size_t at) {
    return (static_cast<unsigned char>(bytes.at(at)) << 8) | static_cast<unsigned char>(bytes.at(at + 1));
}

}  // namespace

std::string sqliteQuery(const std::filesystem::path& file, const std::string& sql) {
    std::string out;
    for (const auto& row : query(file, sql))
        for (const auto& v : row) out += v;
    return out;
}

std::vector<SqlitePage> sqlitePages(const std::filesystem::path& file) {
    std::vector<SqlitePage> pages;
    // dbstat exists only in SQLite builds that enable it; without it the query fails and the list
    // is empty.
    for (const auto& row : query(file, "SELECT pageno, name, pagetype FROM dbstat ORDER BY pageno"))
        pages.push_back({uint32_t(std::stoul(row[0])), row[1], row[2]});
    return pages;
}

uint32_t middlePage(const std::vector<SqlitePage>& pages, const std::string& owner, const std::string& type) {
    std::vector<uint32_t> of;
    for (const auto& p : pages)
        if (p.owner == owner && p.type == type) of.push_back(p.number);
    if (of.empty()) throw std::runtime_error("no " + type + " page of " + owner);
    // Four matches give index 1, five give index 2.
    return of[(of.size() - 1) / 2];
}

uint32_t sqlitePageSize(const std::filesystem::path& file) {
    const std::string header = readFile(file).substr(0, 100);
    const unsigned size = be16(header, 16);
    // 65536 does not fit the 16-bit header field, so the format stores it as 1.
    return size == 1 ? 65536 : size;
}

std::vector<int64_t> rowidsOnTableLeaf(const std::filesystem::path& file, uint32_t page) {
    const uint32_t size = sqlitePageSize(file);
    // Pages count from 1: with 4096-byte pages, page 3 starts at byte 8192.
    const std::string bytes = readFile(file).substr(size_t(page - 1) * size, size);
    // Page 1 begins with the 100-byte file header, and its own page header comes after that.
    const size_t header = page == 1 ? 100 : 0;
    if (static_cast<unsigned char>(bytes.at(header)) != 0x0d)
        throw std::runtime_error("page " + std::to_string(page) + " is not a table leaf");
    std::vector<int64_t> rowids;
    const unsigned cells = be16(bytes, header + 3);
    for (unsigned i = 0; i < cells; ++i) {
        // The cell pointers follow the 8-byte leaf header, but their values count from the start
        // of the page, on page 1 too.
        size_t at = be16(bytes, header + 8 + 2 * i);
        readVarint(bytes, at);  // payload size
        rowids.push_back(int64_t(readVarint(bytes, at)));
    }
    return rowids;
}

std::map<int64_t, std::string> entriesByRowid(const std::filesystem::path& file, const std::string& column) {
    std::map<int64_t, std::string> out;
    for (const auto& row : query(file, "SELECT rowid, " + column + " FROM entries"))
        out[std::stoll(row[0])] = row[1];
    return out;
}

std::vector<std::filesystem::path> damagedFilesAside(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.find(".damaged-") != std::string::npos && !companion) out.push_back(e.path());
    }
    return out;
}

void overwrite(const std::filesystem::path& file, std::streamoff offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the rest of the file; out alone would truncate
    // it.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void overwritePage(const std::filesystem::path& file, uint32_t page) {
    // The size comes from page 1, so it cannot be read back once that page is overwritten.
    const uint32_t size = sqlitePageSize(file);
    overwrite(file, std::streamoff(page - 1) * size, std::string(size, '\xff'));
}

}  // namespace testsupport
