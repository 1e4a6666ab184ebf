#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "support/TempDir.h"
#include "platform/log/Log.h"
#include "platform/store/SqliteStore.h"

using platform::store::SqliteStore;
using platform::store::StoreValue;
using testsupport::readFile;
using testsupport::TempDir;

namespace {

// Runs SQL on a store file through a connection of its own.
std::string rawQuery(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(file.string().c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* o, int n, char** values, char**) {
                for (int i = 0; i < n; ++i) *static_cast<std::string*>(o) += values[i] ? values[i] : "NULL";
                return 0;
            },
            &out, nullptr);
    }
    sqlite3_close(db);
    return out;
}

class SqliteStoreTest : public ::testing::Test {
protected:
    TempDir dir{"zintaro-store"};
};

}  // namespace

TEST_F(SqliteStoreTest, TypedValuesReadBackWithTheirKindAfterReopening) {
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
    EXPECT_EQ(store.keys().size(), std::size(values));
}

TEST_F(SqliteStoreTest, MissingKeyIsAbsentAndOverwriteChangesTheKind) {
    SqliteStore store(dir.path(), "zintaroSO");
    EXPECT_FALSE(store.get("never").has_value());
    store.putReal("k", 1.0);
    store.putText("k", "now text");
    EXPECT_EQ(store.get("k"), StoreValue::text("now text"));
    store.remove("k");
    EXPECT_FALSE(store.get("k").has_value());
    store.putFlag("a", true);
    store.putFlag("b", true);
    EXPECT_TRUE(store.clear());
    EXPECT_TRUE(store.keys().empty());
}

TEST_F(SqliteStoreTest, NamesDifferingInCaseUseTwoFilesInWalMode) {
    SqliteStore lower(dir.path(), "zintaroSO");
    SqliteStore upper(dir.path(), "ZintaroSO");
    lower.putText("ZintaroUserID", "lower");
    upper.putText("ZintaroUserID", "upper");
    EXPECT_NE(lower.path(), upper.path());
    EXPECT_EQ(lower.get("ZintaroUserID"), StoreValue::text("lower"));
    EXPECT_EQ(upper.get("ZintaroUserID"), StoreValue::text("upper"));
    EXPECT_EQ(rawQuery(lower.path(), "PRAGMA journal_mode"), "wal");
}

TEST_F(SqliteStoreTest, ValueWrittenByAnotherProcessThatNeverClosedSurvives) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Dies right after the write: no destructor, no close, no checkpoint.
        SqliteStore* store = new SqliteStore(dir.path(), "zintaroSO");
        bool saved = store->putJson("dataAccessor", R"({"coins":77})") && store->putFlag("vibration_on_key", true);
        _exit(saved ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    SqliteStore store(dir.path(), "zintaroSO");
    ASSERT_TRUE(store.ok()) << store.lastError();
    EXPECT_EQ(store.get("dataAccessor"), StoreValue::json(R"({"coins":77})"));
    EXPECT_EQ(store.get("vibration_on_key"), StoreValue::flag(true));
}

namespace {

struct Damage {
    const char* label;
    // Spoils the file of a store that held "dataAccessor".
    void (*spoil)(const std::filesystem::path& file);
};

void overwrite(const std::filesystem::path& file, std::streamoff at, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const Damage DAMAGES[] = {
    {"not a database",
     [](const std::filesystem::path& file) { std::ofstream(file, std::ios::trunc) << "this is no database at all\n"; }},
    {"header smashed", [](const std::filesystem::path& file) { overwrite(file, 0, std::string(100, '\x5a')); }},
    {"table page smashed",
     [](const std::filesystem::path& file) { overwrite(file, 4096, std::string(4096, '\xff')); }},
    {"foreign database",
     [](const std::filesystem::path& file) {
         std::filesystem::remove(file);
         rawQuery(file, "CREATE TABLE entries(a, b); INSERT INTO entries VALUES(1, 2);");
     }},
};

class DamagedStoreTest : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {};

}  // namespace

TEST_P(DamagedStoreTest, IsMovedAsideKeptAndReplacedByAFreshStore) {
    std::filesystem::path file;
    {
        SqliteStore store(dir.path(), "zintaroSO");
        file = store.path();
        // Enough rows to need more than one page.
        for (int i = 0; i < 60; ++i) store.putText("filler" + std::to_string(i), std::string(100, 'x'));
        store.putJson("dataAccessor", R"({"coins":1})");
    }
    ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));
    GetParam().spoil(file);
    const std::string damagedBytes = readFile(file);

    platform::log::Capture log;
    SqliteStore store(dir.path(), "zintaroSO");
    ASSERT_TRUE(store.ok()) << store.lastError();
    EXPECT_FALSE(store.get("dataAccessor").has_value());

    ASSERT_FALSE(store.movedAsidePath().empty());
    EXPECT_TRUE(readFile(store.movedAsidePath()) == damagedBytes) << "the damaged file changed while moved aside";
    EXPECT_TRUE(log.contains(file.string()));
    EXPECT_TRUE(log.contains(store.movedAsidePath().string()));

    EXPECT_TRUE(store.putJson("dataAccessor", R"({"coins":2})"));
    SqliteStore again(dir.path(), "ZintaroSO");  // the other store is untouched by all this
    EXPECT_TRUE(again.ok());
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, ::testing::ValuesIn(DAMAGES),
                         [](const auto& info) {
                             std::string n = info.param.label;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

TEST_F(SqliteStoreTest, FreshStoreAfterDamageKeepsValuesAcrossReopen) {
    std::ofstream(dir / SqliteStore::fileNameFor("zintaroSO")) << "garbage";
    {
        SqliteStore store(dir.path(), "zintaroSO");
        store.putReal("highScore_level2", 900);
    }
    SqliteStore store(dir.path(), "zintaroSO");
    EXPECT_TRUE(store.movedAsidePath().empty());
    EXPECT_EQ(store.get("highScore_level2"), StoreValue::real(900));
}

TEST_F(SqliteStoreTest, UnusableFolderLeavesTheStoreNotOkWithoutTouchingFiles) {
    auto blocker = dir.write("data", "a file where the data folder should be");
    platform::log::Capture log;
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
    rawQuery(file, "INSERT INTO entries VALUES('odd', 'banana', 3); INSERT INTO entries VALUES('flagtext', 'flag', 'x');");
    platform::log::Capture log;
    SqliteStore store(dir.path(), "zintaroSO");
    EXPECT_FALSE(store.get("odd").has_value());
    EXPECT_FALSE(store.get("flagtext").has_value());
    EXPECT_EQ(store.get("good"), StoreValue::text("yes"));
    EXPECT_TRUE(log.contains("'odd'"));
    EXPECT_TRUE(log.contains(file.string()));
    EXPECT_EQ(rawQuery(file, "SELECT count(*) FROM entries"), "3");
}

TEST_F(SqliteStoreTest, StoreWithoutANameIsNotOk) {
    SqliteStore store(dir.path(), "");
    EXPECT_FALSE(store.ok());
    EXPECT_FALSE(store.putText("k", "v"));
}
