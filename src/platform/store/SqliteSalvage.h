#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/StoreValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::store {

// Reads what a damaged store file still holds, row by row, through an open
// connection to it. Every row is sought on its own, so a page that cannot be
// read costs only the rows on it: the rows after it are found again by seeking
// past it, and rows the key index still lists are fetched one by one. A file
// cut short gives back the rows of the pages it still has, whatever its header
// says of its length.
//
// SQLite's own recovery (the "recover" extension) is not part of the library
// as Debian ships it, so this is done with plain queries.
class SqliteSalvage {
public:
    struct Result {
        // Readable rows, in the file's row order.
        std::vector<std::pair<std::string, StoreValue>> rows;
        // Rows the file holds that could not be read: exact when the file
        // could still count its rows, else a lower bound; nothing when not even
        // the table could be read.
        std::optional<size_t> lost;
        bool lostIsExact = false;
        // Keys of lost rows that the key index still names, in key order.
        std::vector<std::string> lostKeys;
    };

    // Reads the "entries" table (key, kind, value) of the store on `db`.
    static Result read(sqlite3* db);

    // A row's kind and value column as a stored value; nothing when they do not
    // fit together (an unknown kind, a value of the wrong SQLite type).
    static std::optional<StoreValue> decode(sqlite3_stmt* stmt, int kindColumn, int valueColumn);
};

}  // namespace platform::store
