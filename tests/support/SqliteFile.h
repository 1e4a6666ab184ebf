#pragma once
// Looks into and spoils SQLite files the way a failing disk does, for tests of
// what a damaged store still gives back.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// Runs SQL on a file through a connection of its own; the values of every
// row, concatenated ("NULL" for null).
std::string sqliteQuery(const std::filesystem::path& file, const std::string& sql);

struct SqlitePage {
    uint32_t number;    // 1-based
    std::string owner;  // table or index name ("entries", "sqlite_autoindex_entries_1")
    std::string type;   // "leaf", "internal", "overflow"
};

// Every page of a closed file with what it belongs to, in page order.
std::vector<SqlitePage> sqlitePages(const std::filesystem::path& file);
// The middle one (the first of two) of the pages of `owner` of `type`.
uint32_t middlePage(const std::vector<SqlitePage>& pages, const std::string& owner, const std::string& type);
uint32_t sqlitePageSize(const std::filesystem::path& file);
// Row ids of the cells on a table leaf page, read from the page's own bytes.
std::vector<int64_t> rowidsOnTableLeaf(const std::filesystem::path& file, uint32_t page);
// rowid -> the text of one column of table "entries".
std::map<int64_t, std::string> entriesByRowid(const std::filesystem::path& file, const std::string& column);

// Damaged store files moved aside in the folder (without their journal companions).
std::vector<std::filesystem::path> damagedFilesAside(const std::filesystem::path& dir);

// Writes `bytes` over the file at `offset`.
void overwrite(const std::filesystem::path& file, std::streamoff offset, const std::string& bytes);
// Writes 0xff over a whole page.
void overwritePage(const std::filesystem::path& file, uint32_t page);

}  // namespace testsupport
