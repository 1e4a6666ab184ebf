/*
 * Runs SqliteStore against real files in temporary folders: plain reads and writes, a writer
 * process that dies without closing, files spoiled in chosen ways, and recoveries stopped
 * part-way. The damage tests share one path: fillStore writes a known set of entries and notes
 * which rowid holds which key, a spoiling step ruins the closed file and works out which rowids
 * that costs, and a newly opened store must return the remaining rows and nothing for the lost
 * ones. Held carries that knowledge from the filling to the checks, and Damage pairs a way of
 * spoiling with its expected loss.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "support/SqliteFile.h"
#include "support/TempDir.h"
#include "platform/log/Log.h"
#include "platform/store/SqliteStore.h"

using platform::store::SqliteStore;
using platform::store::StoreValue;
using testsupport::readFile;
using testsupport::TempDir;

namespace {

using testsupport::sqliteQuery;

// GoogleTest builds a new fixture object for each test, so each gets its own folder and the tests
// can reuse one store name without meeting each other's files.
class SqliteStoreTest : public ::testing::Test {
protected:
    TempDir dir{"zintaro-store"};
};

}  // namespace

TEST_F(SqliteStoreTest, TypedValuesReadBackWithTheirKindAfterReopening) {
    // The entries sit at the edges of what a store can mangle. The nul text passes its length 3,
    // since a std::string built from the bare literal would end at "a". SQLite turns a bound NaN
    // into NULL, so that value needs care of its own, and the check below passes only if
    // StoreValue's == takes two NaNs as equal. The last entry would break any SQL built by pasting
    // keys or values into the statement.
    const std::pair<std::string, StoreValue> values[] = {
        {"dataAccessor", StoreValue::json(R"({"coins":500,"lives":5})")},
        {"regularLevelsCompleted", StoreValue::text("true")},
        {"text with nul", StoreValue::text(std::string("a\0b", 3))},
        {"utf8", StoreValue::text("caf\xc3\xa9 \xe2\x82\xac")},
        {"empty", StoreValue::text("")},
        {"local_music_on_key", StoreValue::flag(true)},
        {"vibration_on_key", StoreValue::flag(false)},
        {"highScore_level0", StoreValue::real(1234.0)},
        {"negative", StoreValue::real(-0.125)},
        {"large", StoreValue::real(1e300)},
        {"infinite", StoreValue::real(std::numeric_limits<double>::infinity())},
        {"nan", StoreValue::real(std::numeric_limits<double>::quiet_NaN())},
        {"key'); DROP TABLE entries; --", StoreValue::text("x'); DROP TABLE entries; --")},
    };
    {
        // The inner scope closes this store before the next one opens, so the values compared
        // below come from the file and not from the memory of the object that wrote them.
        SqliteStore store(dir.path(), "zintaroSO");
        ASSERT_TRUE(store.ok()) << store.lastError();
        EXPECT_TRUE(store.persistent());
        for (const auto& [key, value] : values) EXPECT_TRUE(store.put(key, value)) << key;
    }
    SqliteStore store(dir.path(), "zintaroSO");
    ASSERT_TRUE(store.ok()) << store.lastError();
    for (const auto& [key, value] : values) {
        auto read = store.get(key);
        ASSERT_TRUE(read.has_value()) << key;
        EXPECT_EQ(*read, value) << key;
    }
    // The 13 keys all differ, so any other count means an entry was dropped or an extra one
    // appeared.
    EXPECT_EQ(store.keys().size(), std::size(values));
}

TEST_F(SqliteStoreTest, MissingKeyIsAbsentAndOverwriteChangesTheKind) {
    SqliteStore store(dir.path(), "zintaroSO");
    EXPECT_FALSE(store.get("never").has_value());
    store.putReal("k", 1.0);
    store.putText("k", "now text");
    // The optional is compared with a plain value: an absent key compares unequal and fails the
    // check, with no need to test has_value first.
    EXPECT_EQ(store.get("k"), StoreValue::text("now text"));
    store.remove("k");
    EXPECT_FALSE(store.get("k").has_value());
    store.putFlag("a", true);
    store.putFlag("b", true);
    EXPECT_TRUE(store.clear());
    EXPECT_TRUE(store.keys().empty());
}

TEST_F(SqliteStoreTest, NamesDifferingInCaseUseTwoFilesInWalMode) {
    // Both stores stay open together and write the same key, so a shared file would show up as
    // "upper" replacing "lower".
    SqliteStore lower(dir.path(), "zintaroSO");
    SqliteStore upper(dir.path(), "ZintaroSO");
    lower.putText("ZintaroUserID", "lower");
    upper.putText("ZintaroUserID", "upper");
    EXPECT_NE(lower.path(), upper.path());
    EXPECT_EQ(lower.get("ZintaroUserID"), StoreValue::text("lower"));
    EXPECT_EQ(upper.get("ZintaroUserID"), StoreValue::text("upper"));
    // SQLite records WAL mode in the database file itself, so a query made outside the store sees
    // it too.
    EXPECT_EQ(sqliteQuery(lower.path(), "PRAGMA journal_mode"), "wal");
}

TEST_F(SqliteStoreTest, ValueWrittenByAnotherProcessThatNeverClosedSurvives) {
    // The fork comes before this test opens any store: an SQLite connection must not be carried
    // across a fork into the child.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Dies right after the write: no destructor, no close, no checkpoint.
        SqliteStore* store = new SqliteStore(dir.path(), "zintaroSO");
        // A failed expectation in the child would not reach the parent's test result, so success
        // travels back as the exit status: 0 only if both puts returned true.
        bool saved = store->putJson("dataAccessor", R"({"coins":77})") && store->putFlag("vibration_on_key", true);
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only for a child that exited by itself, so this must be checked
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // Without a close or checkpoint the committed rows can still sit in the -wal file beside the
    // database, and this open has to pick them up from there.
    SqliteStore store(dir.path(), "zintaroSO");
    ASSERT_TRUE(store.ok()) << store.lastError();
    EXPECT_EQ(store.get("dataAccessor"), StoreValue::json(R"({"coins":77})"));
    EXPECT_EQ(store.get("vibration_on_key"), StoreValue::flag(true));
}

namespace {

// What a store file held before it was spoiled.
struct Held {
    std::filesystem::path file;
    // The expected value of each key, against which the surviving rows are compared.
    std::map<std::string, StoreValue> values;
    // Damage is known by page, and a page by its rowids; this map turns those rowids back into the
    // keys that should be missing.
    std::map<int64_t, std::string> keyByRowid;
};

// A store of a player well into the game: 200 high scores, the saved record,
// the switches and a flag.
Held fillStore(const std::filesystem::path& dir) {
    Held held;
    {
        // The scope ends the connection before the file is spoiled. When the last connection
        // closes, SQLite moves the WAL content into the main file and removes the -wal file, so
        // damage done to the main file afterwards hits the only copy of the rows.
        SqliteStore store(dir, "zintaroSO");
        held.file = store.path();
        // Level 0 gets 1000, level 1 gets 1017 and level 199 gets 4383, so a row returned under
        // the wrong key is noticed. The number of rows also matters: the page damages below need a
        // table and an index large enough to have an internal page above their leaves.
        for (int i = 0; i < 200; ++i) held.values.emplace("highScore_level" + std::to_string(i), StoreValue::real(1000 + 17 * i));
        held.values.emplace("dataAccessor", StoreValue::json(R"({"gs":{"musicOn":false},"pd":{"numCurrency":12690}})"));
        held.values.emplace("local_music_on_key", StoreValue::flag(false));
        held.values.emplace("vibration_on_key", StoreValue::flag(true));
        held.values.emplace("regularLevelsCompleted", StoreValue::text("true"));
        for (const auto& [key, value] : held.values) store.put(key, value);
    }
    // Read back from the file, not computed: the map is written in key order, where
    // highScore_level10 comes before highScore_level2, so a rowid says nothing about the level.
    held.keyByRowid = testsupport::entriesByRowid(held.file, "key");
    return held;
}

// One way to spoil a store file. The function is a plain pointer, so the lambdas capture nothing
// and get the file through Held. Its result has three cases: no set when nothing can be read and
// the loss cannot be counted, a filled set for known losses, and an empty set when every row must
// survive.
struct Damage {
    const char* label;
    // Spoils the file; returns the row ids whose rows it destroys, or nothing
    // when no row can be read at all.
    std::optional<std::set<int64_t>> (*spoil)(const Held& held);
};

// The expected loss when the table's root is gone: the leaves may be intact, but no page leads to
// them any more.
std::set<int64_t> everyRow(const Held& held) {
    std::set<int64_t> all;
    for (const auto& [rowid, key] : held.keyByRowid) all.insert(rowid);
    return all;
}

// Reads the rowids from the page as it stands in the file, so it must be called before that page
// is overwritten or cut off.
std::set<int64_t> rowsOn(const Held& held, uint32_t page) {
    const auto ids = testsupport::rowidsOnTableLeaf(held.file, page);
    return {ids.begin(), ids.end()};
}

// Each entry becomes a test of its own, named after its label, so labels must still differ once
// every character other than a letter or digit has become an underscore.
const Damage DAMAGES[] = {
    {"not a database",
     [](const Held& held) -> std::optional<std::set<int64_t>> {
         // The temporary stream is closed at the end of the statement, so the text is in the file
         // before the test reads the damaged bytes back.
         std::ofstream(held.file, std::ios::trunc) << "this is no database at all\n";
         return std::nullopt;
     }},
    {"header smashed",
     [](const Held& held) -> std::optional<std::set<int64_t>> {
         // SQLite's database header takes up the first 100 bytes. The pages behind it keep their
         // content, yet the store is expected to count the whole file as unreadable.
         testsupport::overwrite(held.file, 0, std::string(100, '\x5a'));
         return std::nullopt;
     }},
    {"foreign database",
     [](const Held& held) -> std::optional<std::set<int64_t>> {
         std::filesystem::remove(held.file);
         // This is a sound SQLite file with a table of the right name but the wrong columns, so
         // SQLite alone would not object; the store has to recognise that the file is not its own.
         sqliteQuery(held.file, "CREATE TABLE entries(a, b); INSERT INTO entries VALUES(1, 2);");
         return std::nullopt;
     }},
    {"table leaf overwritten",
     [](const Held& held) -> std::optional<std::set<int64_t>> {
         const uint32_t page = testsupport::middlePage(testsupport::sqlitePages(held.file), "entries", "leaf");
         auto lost = rowsOn(held, page);
         testsupport::overwritePage(held.file, page);
         return lost;
     }},
    {"16 bytes over a table leaf header",
     [](const Held& held) -> std::optional<std::set<int64_t>> {
         const uint32_t page = testsupport::middlePage(testsupport::sqlitePages(held.file), "entries", "leaf");
         auto lost = rowsOn(held, page);
         // SQLite counts pages from 1, so page 3 of a file with 4096-byte pages starts at byte
         // 8192. In a table leaf, 16 bytes cover the 8-byte page header and the first four 2-byte
         // cell pointers. The row data further on is untouched, but the whole page counts as lost.
         testsupport::overwrite(held.file, std::streamoff(page - 1) * testsupport::sqlitePageSize(held.file),
                                std::string(16, '\x5a'));
         return lost;
     }},
    {"table root overwritten",
     [](const Held& held) -> std::optional<std::set<int64_t>> {
         testsupport::overwritePage(held.file,
                                    testsupport::middlePage(testsupport::sqlitePages(held.file), "entries", "internal"));
         return everyRow(held);
     }},
    {"index leaf overwritten",
     [](const Held& held) -> std::optional<std::set<int64_t>> {
         // SQLite gives this name to the index it creates itself for a key constraint on entries.
         // The rows live in the table, so a damaged index costs none of them: the result is an
         // empty set, not "unknown".
         testsupport::overwritePage(held.file, testsupport::middlePage(testsupport::sqlitePages(held.file),
                                                                       "sqlite_autoindex_entries_1", "leaf"));
         return std::set<int64_t>{};
     }},
    {"index root overwritten",
     [](const Held& held) -> std::optional<std::set<int64_t>> {
         testsupport::overwritePage(held.file, testsupport::middlePage(testsupport::sqlitePages(held.file),
                                                                       "sqlite_autoindex_entries_1", "internal"));
         return std::set<int64_t>{};
     }},
    // Cut short (a copy or a disk that stopped part-way): the header still
    // counts the pages that are gone; the rows of the pages left are read.
    {"last two pages cut off",
     [](const Held& held) -> std::optional<std::set<int64_t>> {
         const auto pages = testsupport::sqlitePages(held.file);
         // With 12 pages, kept is 10 and pages 11 and 12 go. Only the table leaves among them cost
         // rows; a lost index page adds nothing. The rowids are collected while the file is still
         // whole, and the subtraction relies on fillStore having made more than two pages.
         const uint32_t kept = uint32_t(pages.size()) - 2;
         std::set<int64_t> lost;
         for (const auto& page : pages)
             if (page.number > kept && page.owner == "entries" && page.type == "leaf")
                 for (int64_t rowid : rowsOn(held, page.number)) lost.insert(rowid);
         std::filesystem::resize_file(held.file, uintmax_t(kept) * testsupport::sqlitePageSize(held.file));
         return lost;
     }},
    {"cut to nothing",
     [](const Held& held) -> std::optional<std::set<int64_t>> {
         // SQLite opens a file of zero bytes as a new, empty database without any error, so the
         // store must notice this loss by itself.
         std::filesystem::resize_file(held.file, 0);
         return std::nullopt;
     }},
};

class DamagedStoreTest : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {};

// Builds the wording the store's log line is checked against: "1 row", but "0 rows" and "204
// rows".
std::string rows(size_t n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); }

}  // namespace

TEST_P(DamagedStoreTest, GivesBackEveryReadableRowAndKeepsTheFileAside) {
    const Held held = fillStore(dir.path());
    // A -wal file left over here could be replayed on the next open and bring back pages the
    // damage is about to destroy, so the expected loss would be wrong.
    ASSERT_FALSE(std::filesystem::exists(held.file.string() + "-wal"));
    const auto lostRows = GetParam().spoil(held);
    const std::string damagedBytes = readFile(held.file);

    // Capturing starts before the store is constructed, because the recovery and its warning
    // happen while it opens.
    platform::log::Capture log;
    {
        SqliteStore store(dir.path(), "zintaroSO");
        ASSERT_TRUE(store.ok()) << store.lastError();
        ASSERT_TRUE(store.recovery().has_value());
        const auto& recovery = *store.recovery();

        std::vector<std::string> lostKeys;
        for (const auto& [rowid, key] : held.keyByRowid) {
            // Without a set every row counts as lost; otherwise only the rowids named in it do.
            const bool lost = !lostRows || lostRows->count(rowid);
            if (lost) {
                lostKeys.push_back(key);
                EXPECT_FALSE(store.get(key).has_value()) << key;
            } else {
                EXPECT_EQ(store.get(key), held.values.at(key)) << key;
            }
        }
        // The keys were gathered in rowid order, while the list from the recovery is compared
        // element by element and is expected in name order.
        std::sort(lostKeys.begin(), lostKeys.end());
        EXPECT_EQ(recovery.saved, held.values.size() - lostKeys.size());

        ASSERT_FALSE(store.movedAsidePath().empty());
        // Comparing inside EXPECT_TRUE makes a failure print the short message and not two whole
        // binary files.
        EXPECT_TRUE(readFile(store.movedAsidePath()) == damagedBytes) << "the damaged file changed while moved aside";
        EXPECT_FALSE(std::filesystem::exists(held.file.string() + ".recovered"));

        std::vector<std::string> warnings;
        for (const auto& e : log.entries())
            if (e.level >= platform::log::Level::Warning) warnings.push_back(e.text);
        // Exactly one warning has to tell the whole story. Being an ASSERT, it also stops the test
        // before warnings[0] is read from an empty list.
        ASSERT_EQ(warnings.size(), 1u);
        const std::string& line = warnings[0];
        EXPECT_NE(line.find(held.file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(store.movedAsidePath().string()), std::string::npos) << line;
        EXPECT_NE(line.find(rows(recovery.saved) + " saved"), std::string::npos) << line;
        if (lostRows) {
            EXPECT_EQ(recovery.lost, lostKeys.size());
            EXPECT_TRUE(recovery.lostIsExact);
            EXPECT_NE(line.find(", " + rows(lostKeys.size()) + " lost"), std::string::npos) << line;
            // The key index names what the table lost.
            EXPECT_EQ(recovery.lostKeys, lostKeys);
            // Damage to the index alone loses nothing, so there is no key to look for and
            // lostKeys[0] would not exist.
            if (!lostKeys.empty()) {
                EXPECT_NE(line.find(lostKeys[0]), std::string::npos) << line;
            }
        } else {
            // An unknown loss is reported as an absent number, so that it cannot be mistaken for
            // zero rows lost.
            EXPECT_FALSE(recovery.lost.has_value());
            EXPECT_NE(line.find("how many were lost is not known"), std::string::npos) << line;
        }

        // The recovered store must accept writes as well. The value differs from the one fillStore
        // saved, so the next open can prove that it reads this write.
        EXPECT_TRUE(store.putJson("dataAccessor", R"({"coins":2})"));
        SqliteStore other(dir.path(), "ZintaroSO");  // the other store is untouched by all this
        EXPECT_TRUE(other.ok());
    }

    // The next open finds a sound file and does nothing more.
    log.clear();
    SqliteStore again(dir.path(), "zintaroSO");
    EXPECT_FALSE(again.recovery().has_value());
    EXPECT_TRUE(again.movedAsidePath().empty());
    EXPECT_EQ(again.get("dataAccessor"), StoreValue::json(R"({"coins":2})"));
    // Still one file: the second open moved nothing aside.
    EXPECT_EQ(testsupport::damagedFilesAside(dir.path()).size(), 1u);
    EXPECT_FALSE(log.contains("damaged"));
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, ::testing::ValuesIn(DAMAGES),
                         [](const auto& info) {
                             std::string n = info.param.label;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "index leaf overwritten" becomes
                             // "index_leaf_overwritten". The cast is needed because isalnum is
                             // undefined for a negative char.
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// A recovery cut short (the game killed or the power gone) is finished or
// started again by the next open, and nothing read is lost either way.
TEST_F(SqliteStoreTest, RecoveryCutShortIsFinishedByTheNextOpen) {
    struct Cut {
        const char* label;
        // True: the damaged file still has its own name beside a partial copy, so the recovery
        // must start again. False: the copy is complete and the damaged file already moved, so the
        // open only has to put the copy in place.
        bool damagedStillInPlace;
    };
    for (const Cut& cut : {Cut{"before the damaged file was moved", true}, Cut{"after it was moved", false}}) {
        // Each case gets its own folder, so files left by the first cannot influence the second.
        TempDir d;
        const Held held = fillStore(d.path());
        const uint32_t page = testsupport::middlePage(testsupport::sqlitePages(held.file), "entries", "leaf");
        const auto lost = rowsOn(held, page);
        testsupport::overwritePage(held.file, page);
        // What the interrupted run had written beside it: a copy of the rows
        // it could read (built here by a first, complete recovery elsewhere).
        TempDir elsewhere;
        std::filesystem::copy_file(held.file, elsewhere / SqliteStore::fileNameFor("zintaroSO"));
        { SqliteStore recovered(elsewhere.path(), "zintaroSO"); }
        const std::filesystem::path recoveredFile = held.file.string() + ".recovered";
        if (cut.damagedStillInPlace) {
            // Cut while writing: only part of it made it.
            std::filesystem::copy_file(elsewhere / SqliteStore::fileNameFor("zintaroSO"), recoveredFile);
            // A partial copy must not be taken for the finished one; the rows have to be read
            // again from the damaged file, which is still there.
            std::filesystem::resize_file(recoveredFile, 4096);
        } else {
            std::filesystem::copy_file(elsewhere / SqliteStore::fileNameFor("zintaroSO"), recoveredFile);
            std::filesystem::rename(held.file, held.file.string() + ".damaged-20260101T000000Z");
        }

        platform::log::Capture log;
        SqliteStore store(d.path(), "zintaroSO");
        ASSERT_TRUE(store.ok()) << cut.label << ": " << store.lastError();
        // Only the restarted case counts as a recovery by this open; finishing one whose rows were
        // already written reports none.
        EXPECT_EQ(store.recovery().has_value(), cut.damagedStillInPlace) << cut.label;
        for (const auto& [rowid, key] : held.keyByRowid) {
            if (lost.count(rowid)) {
                EXPECT_FALSE(store.get(key).has_value()) << cut.label << ": " << key;
            } else {
                EXPECT_EQ(store.get(key), held.values.at(key)) << cut.label << ": " << key;
            }
        }
        EXPECT_FALSE(std::filesystem::exists(recoveredFile)) << cut.label;
        // One in both cases: either this open moved the damaged file, or the rename above did and
        // nothing was moved a second time.
        EXPECT_EQ(testsupport::damagedFilesAside(d.path()).size(), 1u) << cut.label;
    }
}

// The game killed at any moment while it recovers a damaged file: the next
// open ends with every row the file could give, and the damaged file kept.
TEST_F(SqliteStoreTest, KilledWhileRecoveringLosesNothingItCouldRead) {
    const Held held = fillStore(dir.path());
    const uint32_t page = testsupport::middlePage(testsupport::sqlitePages(held.file), "entries", "leaf");
    const auto lost = rowsOn(held, page);
    testsupport::overwritePage(held.file, page);
    const std::string damaged = readFile(held.file);

    // The fixed seed repeats the same sequence of delays, but where in the recovery a kill lands
    // still depends on how the system schedules the child.
    std::mt19937 random(20261227);
    std::uniform_int_distribution<int> killAfterUs(0, 12000);
    for (int run = 0; run < 30; ++run) {
        TempDir d;
        const auto file = d / SqliteStore::fileNameFor("zintaroSO");
        // Every run starts from the same damaged bytes in a new folder, so the expected rows are
        // worked out only once, before the loop.
        std::ofstream(file, std::ios::binary) << damaged;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Silences the child, so that its recovery messages do not mix with the test's output.
            platform::log::setSink([](const platform::log::Entry&) {});
            SqliteStore store(d.path(), "zintaroSO");
            _exit(store.ok() ? 0 : 1);
        }
        usleep(useconds_t(killAfterUs(random)));
        // The child may have finished already. Until waitpid collects it, its process id stays
        // taken, so the signal cannot hit another process.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Both ends are accepted, killed or finished in time, but a child that finished must have
        // opened its store successfully.
        ASSERT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0) << "run " << run;

        SqliteStore store(d.path(), "zintaroSO");
        ASSERT_TRUE(store.ok()) << "run " << run << ": " << store.lastError();
        for (const auto& [rowid, key] : held.keyByRowid) {
            if (lost.count(rowid)) {
                EXPECT_FALSE(store.get(key).has_value()) << "run " << run << ": " << key;
            } else {
                EXPECT_EQ(store.get(key), held.values.at(key)) << "run " << run << ": " << key;
            }
        }
        const auto aside = testsupport::damagedFilesAside(d.path());
        // Asks that some file set aside holds the damaged bytes unchanged, and leaves open how
        // many files the interrupted run and this open left there.
        EXPECT_TRUE(std::any_of(aside.begin(), aside.end(), [&](const auto& f) { return readFile(f) == damaged; }))
            << "run " << run;
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".recovered")) << "run " << run;
    }
}

TEST_F(SqliteStoreTest, FreshStoreAfterDamageKeepsValuesAcrossReopen) {
    std::ofstream(dir / SqliteStore::fileNameFor("zintaroSO")) << "garbage";
    {
        SqliteStore store(dir.path(), "zintaroSO");
        store.putReal("highScore_level2", 900);
    }
    SqliteStore store(dir.path(), "zintaroSO");
    // The first open already replaced the garbage with a sound file, so this one has nothing to
    // move aside.
    EXPECT_TRUE(store.movedAsidePath().empty());
    EXPECT_EQ(store.get("highScore_level2"), StoreValue::real(900));
}

TEST_F(SqliteStoreTest, UnusableFolderLeavesTheStoreNotOkWithoutTouchingFiles) {
    auto blocker = dir.write("data", "a file where the data folder should be");
    platform::log::Capture log;
    // The path names a regular file, so no database can be created beneath it. The object must
    // still answer calls: writes return false, reads come back absent and the key list is empty.
    SqliteStore store(blocker, "zintaroSO");
    EXPECT_FALSE(store.ok());
    EXPECT_FALSE(store.lastError().empty());
    EXPECT_FALSE(store.putText("k", "v"));
    EXPECT_FALSE(store.get("k").has_value());
    EXPECT_TRUE(store.keys().empty());
    EXPECT_EQ(readFile(blocker), "a file where the data folder should be");
    EXPECT_TRUE(log.contains("zintaroSO"));
}

TEST_F(SqliteStoreTest, BadRecordReadsAsAbsentWithALogLineAndStaysInTheFile) {
    std::filesystem::path file;
    {
        SqliteStore store(dir.path(), "zintaroSO");
        file = store.path();
        store.putText("good", "yes");
    }
    // Written past the store after it has closed: one record of a kind it does not know, and a
    // flag whose value is text. The file itself stays sound, so the trouble shows only when these
    // keys are read.
    sqliteQuery(file, "INSERT INTO entries VALUES('odd', 'banana', 3); INSERT INTO entries VALUES('flagtext', 'flag', 'x');");
    platform::log::Capture log;
    SqliteStore store(dir.path(), "zintaroSO");
    EXPECT_FALSE(store.get("odd").has_value());
    EXPECT_FALSE(store.get("flagtext").has_value());
    EXPECT_EQ(store.get("good"), StoreValue::text("yes"));
    EXPECT_TRUE(log.contains("'odd'"));
    EXPECT_TRUE(log.contains(file.string()));
    // The good record plus the two odd ones: failing to read a record must not delete it.
    EXPECT_EQ(sqliteQuery(file, "SELECT count(*) FROM entries"), "3");
}

TEST_F(SqliteStoreTest, StoreWithoutANameIsNotOk) {
    SqliteStore store(dir.path(), "");
    EXPECT_FALSE(store.ok());
    EXPECT_FALSE(store.putText("k", "v"));
}
