// The built game started headless on data folders that hold damaged saves:
// a saved record with one bad member, a store file with a spoiled page or cut
// short, a store that cannot be opened at all, and damaged stand-in files.
// Each start keeps what could be read (the purse line of the start-up shows
// the coins), names the damage in the log and ends the run with status 0.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include "core/storage/StorageManagerLocalStore.h"
#include "platform/store/SqliteStore.h"
#include "support/GameProcess.h"
#include "support/SqliteFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder and the means to run the real game on a data folder inside
// it. The tests prepare the damage, start the game as a separate process and judge it by exit
// status, output and the files left behind.
class DamagedSaves : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp() also keeps the test body from running, so a missing binary is reported
        // as skipped rather than failed.
        if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    }
    // Runs the game headless for 30 frames and waits for the outcome. The log file is named after
    // the last part of the data folder, so runs on different folders keep separate logs. The empty
    // server address turns telemetry off.
    testsupport::GameOutcome start(const fs::path& data) {
        const std::string settings = tmp.write("no-telemetry.json", R"({"SecureTavrinServerUrl": ""})").string();
        return testsupport::runGame({"--headless", "--frames", "30", "--data-dir", data.string(), "--settings", settings}, tmp,
                                    data.filename().string() + ".log");
    }
    // A player's record with 12690 coins, one member replaced.
    static std::string record(const std::string& member = "", const std::string& json = "") {
        // The replacement is pasted in as raw JSON, so a text must bring its own quotes: "\"two\""
        // becomes a JSON string where a number belongs. With no member named, the record is sound.
        std::string declines = "2", seen = "1";
        if (member == "numConsecutiveExtraMovesDeclines") declines = json;
        if (member == "numTimesSeenExplainGiftPopup") seen = json;
        return R"({"ls":{},"gs":{"musicOn":false},"pd":{"numCurrency":12690,"hasInfiniteLives":false,)"
               R"("numConsecutiveExtraMovesDeclines":)" + declines + R"(,"numTimesSeenExplainGiftPopup":)" + seen + "}}";
    }
    // Holds the data folders, the settings file and the logs of a test together.
    testsupport::TempDir tmp{"zintaro-damaged-saves"};
};

}  // namespace

TEST_F(DamagedSaves, ABadMemberOfTheSavedRecordKeepsTheCoins) {
    // Three ways for a count to be wrong while the record is still valid JSON: a text, a negative
    // number and a fraction.
    const struct {
        const char* member;
        const char* json;
    } table[] = {{"numConsecutiveExtraMovesDeclines", "\"two\""}, {"numTimesSeenExplainGiftPopup", "-3"},
                 {"numConsecutiveExtraMovesDeclines", "1.5"}};
    int n = 0;
    for (const auto& row : table) {
        const fs::path data = tmp / ("member" + std::to_string(n++));
        fs::create_directories(data);
        {
            // The store is closed at the end of this block, before the game opens the same file.
            core::storage::StorageManagerLocalStore store(std::string("zintaroSO"), std::string("/"), data);
            ASSERT_TRUE(store.saveData("dataAccessor", record(row.member, row.json)));
        }
        const auto o = start(data);
        ASSERT_EQ(o.status, 0) << o.output.substr(0, 4000);
        EXPECT_TRUE(o.has("purse: 12690 coins, 5 lives")) << row.member << "\n" << o.output.substr(0, 4000);
        // The log has to name the member with its place inside the record, not merely say that
        // something was wrong.
        EXPECT_TRUE(o.has(std::string("member \"pd.") + row.member + "\"")) << row.member;
    }
}

TEST_F(DamagedSaves, ASpoiledStorePageKeepsTheRowsThatCanBeRead) {
    const fs::path data = tmp / "page";
    fs::create_directories(data);
    {
        core::storage::StorageManagerLocalStore store(std::string("zintaroSO"), std::string("/"), data);
        // Enough rows to spread the table over several leaf pages, so that one can be spoiled
        // without touching the record. The search below fails the test if no such page exists.
        for (int i = 0; i < 200; ++i) ASSERT_TRUE(store.saveData("highScore_level" + std::to_string(i), 1000.0 + 37 * i));
        ASSERT_TRUE(store.saveData("dataAccessor", record()));
    }
    const fs::path file = data / platform::store::SqliteStore::fileNameFor("zintaroSO");
    // A leftover write-ahead log could still hold newer copies of pages, and then overwriting a
    // page in the main file might not damage what the game reads.
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));
    // A table leaf that holds high scores but not the record.
    const auto keys = testsupport::entriesByRowid(file, "key");
    // SQLite numbers its pages from 1, so 0 can stand for "none found".
    uint32_t spoiled = 0;
    size_t lost = 0;
    for (const auto& page : testsupport::sqlitePages(file)) {
        // Index pages and inner pages are passed over: only a table leaf holds the rows
        // themselves.
        if (page.owner != "entries" || page.type != "leaf") continue;
        const auto rowids = testsupport::rowidsOnTableLeaf(file, page.number);
        bool holdsRecord = false;
        for (int64_t r : rowids) holdsRecord = holdsRecord || keys.at(r) == "dataAccessor";
        if (!holdsRecord && !rowids.empty()) {
            spoiled = page.number;
            // The number of rows on the page is noted before the page is overwritten. If it held
            // 40 rows, the log must say "40 rows lost".
            lost = rowids.size();
            break;
        }
    }
    ASSERT_NE(spoiled, 0u) << "no leaf without the record";
    testsupport::overwritePage(file, spoiled);

    const auto o = start(data);
    ASSERT_EQ(o.status, 0) << o.output.substr(0, 4000);
    EXPECT_TRUE(o.has("purse: 12690 coins, 5 lives")) << o.output.substr(0, 4000);
    EXPECT_TRUE(o.has(std::to_string(lost) + " rows lost")) << o.output.substr(0, 4000);
    // Exactly one damaged copy is kept; the second start below must not report any loss, so the
    // repaired store has to have been written back.
    EXPECT_EQ(testsupport::damagedFilesAside(data).size(), 1u);

    // The next start finds a sound store and the same coins.
    const auto again = start(data);
    EXPECT_TRUE(again.has("purse: 12690 coins")) << again.output.substr(0, 4000);
    EXPECT_FALSE(again.has("rows lost"));
}

// A store file cut short keeps the rows of the pages it still has; an emptied
// one has lost everything but is kept aside like any damaged file, never taken
// silently for a new player's.
TEST_F(DamagedSaves, AStoreFileCutShortGivesBackTheRowsOfItsWholePages) {
    // Each case gives the size the file is cut to, the purse that must come out and the number of
    // rows saved. 8192 bytes are two whole pages of 4096, which keeps the page with the rows.
    const struct {
        const char* what;
        uintmax_t size;
        const char* purse;
        const char* saved;
    } table[] = {
        {"cut to 8 KiB: the index page is gone, the rows' page is whole", 8192, "purse: 12591 coins", "5 rows saved"},
        {"cut to nothing", 0, "purse: 190 coins", "0 rows saved"},
    };
    int n = 0;
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        const fs::path data = tmp / ("cut" + std::to_string(n++));
        fs::create_directories(data);
        {
            core::storage::StorageManagerLocalStore store(std::string("zintaroSO"), std::string("/"), data);
            std::string saved = record();
            // The coins are changed to a number the other tests do not use. Both texts have five
            // digits, so the rest of the record stays as it was.
            saved.replace(saved.find("12690"), 5, "12591");
            ASSERT_TRUE(store.saveData("dataAccessor", saved));
            // Together with the record and the entry below, these three scores make the 5 rows
            // that the first case expects back.
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(store.saveData("highScore_level" + std::to_string(i), 900.0 + i));
            ASSERT_TRUE(store.saveData("regularLevelsCompleted", std::string("true")));
        }
        const fs::path file = data / platform::store::SqliteStore::fileNameFor("zintaroSO");
        // The cut relies on this layout of 12288 bytes: taking away the last 4096 removes the key
        // index and nothing else. If the layout changes, the test stops here instead of failing
        // for an unclear reason.
        ASSERT_EQ(fs::file_size(file), 3u * 4096) << "the schema, the rows and their key index, a page each";
        ASSERT_FALSE(fs::exists(file.string() + "-wal"));
        fs::resize_file(file, row.size);

        const auto o = start(data);
        ASSERT_EQ(o.status, 0) << o.output.substr(0, 4000);
        EXPECT_TRUE(o.has(row.purse)) << o.output.substr(0, 4000);
        EXPECT_TRUE(o.has("damaged database file " + file.string())) << o.output.substr(0, 4000);
        EXPECT_TRUE(o.has(row.saved)) << o.output.substr(0, 4000);
        const auto aside = testsupport::damagedFilesAside(data);
        // Fatal, because the next line uses the first element.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), row.size) << "kept as it was found";
    }
}

namespace {
// Sets a folder immutable (root with CAP_LINUX_IMMUTABLE, on a filesystem that
// has the flag) and clears the flag again when it goes.
class ImmutableFolder {
public:
    // Setting the flag may fail, for instance without the needed capability, so the caller has to
    // ask set() before relying on it.
    explicit ImmutableFolder(const fs::path& dir) : _dir(dir) { _set = flag(true); }
    ~ImmutableFolder() {
        // Clears the flag only if this object set it. While it is set, nothing in the folder can
        // be created or removed, which would also stop the temporary folder from being deleted.
        if (_set) flag(false);
    }
    bool set() const { return _set; }

private:
    bool flag(bool on) {
        const int fd = ::open(_dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        // The current flags are read first and written back with one bit changed, so other flags
        // on the folder are kept. If reading fails, nothing is written.
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    fs::path _dir;
    bool _set = false;
};
}  // namespace

// A store that cannot be opened at all: the game plays on from memory, says so
// in the log, and the run still ends with status 0; only what stops the
// start-up chain fails a run.
TEST_F(DamagedSaves, AStoreThatCannotBeOpenedPlaysOnFromMemoryAndTheRunEndsWithStatusZero) {
    const std::string storeFile = platform::store::SqliteStore::fileNameFor("zintaroSO");
    // Permission bits do not hold root back, so the read-only case cannot be produced when the
    // tests run as root.
    const bool root = ::geteuid() == 0;
    // Declared outside the table, so the last case can fill it and the loop can clear it once the
    // game has ended.
    std::optional<ImmutableFolder> immutable;
    const struct {
        const char* what;
        // Makes the condition in the data folder; the empty text when it can,
        // else why this row cannot be run here.
        std::function<std::string(const fs::path& data)> make;
        // The SQLite error text that must appear in the log, so each case is known to fail for its
        // own reason.
        const char* fault;
    } table[] = {
        {"a folder where the store file goes",
         [&](const fs::path& data) {
             fs::create_directories(data / storeFile);
             return std::string();
         },
         "unable to open database file"},
        {"a dangling symbolic link as the store file",
         [&](const fs::path& data) {
             // The link points into a folder that does not exist, so SQLite cannot create the file
             // through it either.
             fs::create_symlink(data / "gone" / "store.sqlite", data / storeFile);
             return std::string();
         },
         "unable to open database file"},
        {"a disk that is full (the store file on /dev/full)",
         [&](const fs::path& data) {
             if (!fs::exists("/dev/full")) return std::string("there is no /dev/full");
             // /dev/full can be opened, but every write to it reports a full disk. This case
             // therefore fails later than the others and with another message.
             fs::create_symlink("/dev/full", data / storeFile);
             return std::string();
         },
         "database or disk is full"},
        {"a read-only data folder",
         [&](const fs::path& data) {
             if (root) return std::string("root writes into a read-only folder");
             // The folder can still be listed and entered, but no file can be created in it.
             fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
             return std::string();
         },
         "unable to open database file"},
        {"an immutable data folder",
         [&](const fs::path& data) {
             immutable.emplace(data);
             return immutable->set() ? std::string() : "the immutable flag cannot be set on " + data.string() + " here";
         },
         "unable to open database file"},
    };
    int n = 0;
    for (const auto& row : table) {
        SCOPED_TRACE(row.what);
        const fs::path data = tmp / ("unopenable" + std::to_string(n++));
        fs::create_directories(data);
        if (const std::string cannot = row.make(data); !cannot.empty()) {
            // Only prints a note and goes on. GTEST_SKIP would leave the whole test and drop the
            // cases that follow.
            std::printf("[ SKIPPED  ] row \"%s\": %s\n", row.what, cannot.c_str());
            immutable.reset();
            continue;
        }
        const auto o = start(data);
        // The flag is cleared before the permissions are changed, since an immutable folder
        // refuses that too. Both are undone before the checks, so the folder can be removed
        // whatever they find.
        immutable.reset();
        fs::permissions(data, fs::perms::owner_all);
        EXPECT_EQ(o.status, 0) << o.output.substr(0, 4000);
        EXPECT_FALSE(o.has("start-up failed")) << o.output.substr(0, 4000);
        EXPECT_TRUE(o.has("--- Game is starting now ---")) << o.output.substr(0, 4000);
        // The line must give the full path of the store file, here the link or folder itself and
        // not what a link points to.
        EXPECT_TRUE(o.has("store 'zintaroSO' unusable: " + (data / storeFile).string())) << o.output.substr(0, 4000);
        EXPECT_TRUE(o.has(row.fault)) << o.output.substr(0, 4000);
        EXPECT_TRUE(o.has("progress is kept in memory only")) << o.output.substr(0, 4000);
        EXPECT_TRUE(o.has("purse: 190 coins, 5 lives")) << "a new player's purse, from memory";
    }
}

// Every file the device stand-ins keep under standins/, damaged each way: the
// file is moved aside as it was, one warning names it, the game plays on and
// the run ends with status 0.
TEST_F(DamagedSaves, ADamagedStandinFileIsMovedAsideWithOneWarningAndTheRunEndsWithStatusZero) {
    const struct {
        const char* file;
        const char* content;
        const char* fault;
    } table[] = {
        {"billing.json", "{\"owned\": [1,", "is not JSON"},
        {"billing.json", "", "is not JSON"},
        {"billing.json", "[1, 2]", "is not a JSON object"},
        {"billing.json", R"({"owned": "pending"})", "\"owned\" is not a list"},
        {"billing.json", R"({"owned": [{"productId": "zintaro_coinpack_01"}], "incoming": {}})", "\"incoming\" is not a list"},
        {"billing.json", R"({"owned": [7, {"noId": 1}]})", "record 1 of \"owned\" has no productId text"},
        {"billing-key.pem", "garbage", "holds no RSA private key"},
        {"billing-key.pem", "", "holds no RSA private key"},
        {"notifications.json", "not json", "is not JSON"},
        {"notifications.json", "", "is not JSON"},
        {"notifications.json", R"({"pending": "pending"})", "\"pending\" is not a list"},
        {"notifications.json", R"({"pending": [{"id": 5560}]})", "record 0 of \"pending\" has no numeric fireAt"},
        {"playgames.json", "{", "is not JSON"},
        {"playgames.json", R"({"achievements": 3})", "\"achievements\" is not a list"},
        {"push.json", "", "is not JSON"},
        {"push.json", R"({"tags": [1, 2]})", "\"tags\" is not an object"},
    };
    int n = 0;
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.file) + ": " + row.content);
        const fs::path data = tmp / ("standin" + std::to_string(n++));
        const fs::path file = data / "standins" / row.file;
        fs::create_directories(file.parent_path());
        // write() is given a path relative to the temporary folder, so the full path is turned
        // back into one.
        tmp.write(fs::relative(file, tmp.path()).string(), row.content);

        const auto o = start(data);
        EXPECT_EQ(o.status, 0) << o.output.substr(0, 4000);
        EXPECT_FALSE(o.has("start-up failed")) << o.output.substr(0, 4000);
        EXPECT_TRUE(o.has("--- Game is starting now ---"));
        // Collects the lines that start with "[warning]" and contain the file's path. Warnings
        // about other files are not counted.
        std::vector<std::string> naming;
        std::istringstream lines(o.output);
        for (std::string line; std::getline(lines, line);)
            if (line.find(file.string()) != std::string::npos && line.find("[warning]") == 0) naming.push_back(line);
        // Fatal, as the checks below read the first line; a second warning about the same file
        // fails as well.
        ASSERT_EQ(naming.size(), 1u) << o.output.substr(0, 4000);
        EXPECT_NE(naming[0].find(row.fault), std::string::npos) << naming[0];
        EXPECT_FALSE(o.has("[error] standin")) << o.output.substr(0, 4000);
        // Finds the copies by the file's name followed by ".damaged-"; whatever comes after that
        // may vary.
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(file.parent_path()))
            if (e.path().filename().string().rfind(std::string(row.file) + ".damaged-", 0) == 0) aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u);
        // Compares the content itself, so a file that was rewritten or emptied before being moved
        // would be noticed.
        EXPECT_EQ(testsupport::readFile(aside[0]), row.content) << "kept as it was found";
        // The same single warning must also tell where the damaged file went.
        EXPECT_NE(naming[0].find(aside[0].string()), std::string::npos) << naming[0];
    }
}
