/*
 * Exercises the local store end to end: typed values go into a file in a temporary folder, then
 * come back through a second store object or from another process. Other cases check which folder
 * and file a store picks, and how it degrades to memory when no file can be used. The last case
 * swaps the file for a fake backend whose writes can be made to fail, to show that a failed value
 * stays readable and is written by a later save.
 */
#include "core/storage/StorageManagerLocalStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempDir.h"
#include "platform/log/Log.h"
#include "platform/store/MemoryStore.h"

using core::storage::StorageManagerLocalStore;
using platform::data::Value;

TEST(StorageManagerLocalStore, TypedRoundTripOnARealFile) {
    testsupport::TempDir dir;
    StorageManagerLocalStore store("zintaroSO", "/", dir.path());
    ASSERT_TRUE(store.isPersistent());
    // Capital letters appear in the file name as an underscore and their hex ASCII code: S is 53
    // and O is 4f, so "zintaroSO" becomes zintaro_53_4f.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "zintaro_53_4f.sqlite"));
    const std::vector<std::pair<std::string, Value>> values{
        {"regularLevelsCompleted", "true"},
        {"vibration_on_key", false},
        {"local_music_on_key", true},
        {"highScore_level0", 1250.0},
        {"highScore_level1", 3400},
        {"dataAccessor", Value::map({{"gs", Value::map({{"musicOn", true}})}, {"l", Value::list({1, "a"})}})},
    };
    for (const auto& [key, value] : values) EXPECT_TRUE(store.saveData(key, value)) << key;
    // Opened while the first store is still alive, so the values must come from the file and not
    // from the first object's memory.
    StorageManagerLocalStore reopened("zintaroSO", "/", dir.path());
    for (const auto& [key, value] : values) {
        const Value back = reopened.loadData(key);
        EXPECT_EQ(back, value) << key;
        // Checks the kind as well as the value: the text "true" must not come back as a boolean,
        // nor false as a number.
        EXPECT_EQ(back.isBool(), value.isBool()) << key;
        EXPECT_EQ(back.isString(), value.isString()) << key;
    }
    EXPECT_TRUE(reopened.loadData("highScore_level1").isNumber());
    EXPECT_TRUE(reopened.loadData("highScore_level7").isNull());
    // Saving null makes the key read as null, just like a key that was never stored.
    EXPECT_TRUE(reopened.saveData("highScore_level0", nullptr));
    EXPECT_TRUE(reopened.loadData("highScore_level0").isNull());
    reopened.clearData();
    EXPECT_TRUE(reopened.loadData("vibration_on_key").isNull());
    EXPECT_TRUE(store.isSavingWorking());
}

TEST(StorageManagerLocalStore, LoadOrSetDefaultDataStoresTheDefaultOnce) {
    testsupport::TempDir dir;
    platform::log::Capture log;
    StorageManagerLocalStore store("zintaroSO", "/", dir.path());
    EXPECT_EQ(store.loadOrSetDefaultData("vibration_on_key", false), Value(false));
    EXPECT_EQ(log.count("Saving data successful"), 1u);
    // The stored false wins over the new default true, and the unchanged log count shows that no
    // second save took place.
    EXPECT_EQ(store.loadOrSetDefaultData("vibration_on_key", true), Value(false));
    EXPECT_EQ(log.count("Saving data successful"), 1u);  // a stored false counts as stored
    EXPECT_TRUE(store.saveData("zero", 0));
    EXPECT_EQ(store.loadOrSetDefaultData("zero", 5), Value(0.0));
}

TEST(StorageManagerLocalStore, ValueSurvivesAProcessRestart) {
    testsupport::TempDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StorageManagerLocalStore store("zintaroSO", "/", dir.path());
        // _exit skips destructors, so the value has to be in the file by the time saveData
        // returns. The exit code carries its result to the parent.
        _exit(store.saveData("highScore_level3", 777.5) ? 0 : 1);
    }
    int status = 0;
    // Waits for the child to end before opening the file, so the read cannot race the write.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    StorageManagerLocalStore store("zintaroSO", "/", dir.path());
    EXPECT_EQ(store.loadData("highScore_level3"), Value(777.5));
}

TEST(StorageManagerLocalStore, LocationsAndNames) {
    testsupport::TempDir dir;
    StorageManagerLocalStore root("zintaroSO", "/", dir.path());
    StorageManagerLocalStore noPath("zintaroSO", std::nullopt, dir.path());
    StorageManagerLocalStore other("ZintaroSO", "/", dir.path());
    EXPECT_EQ(root.folder(), dir.path());
    EXPECT_NE(noPath.folder(), root.folder());
    // All three write the same key before any is read; if two shared a file, the later write would
    // show up in the earlier store.
    root.saveData("k", "root");
    noPath.saveData("k", "default");
    other.saveData("k", "other");
    EXPECT_EQ(root.loadData("k"), Value("root"));
    EXPECT_EQ(noPath.loadData("k"), Value("default"));
    EXPECT_EQ(other.loadData("k"), Value("other"));
}

TEST(StorageManagerLocalStore, UnusableFileFallsBackToMemoryWithAnError) {
    testsupport::TempDir dir;
    // Two ways to have no usable file: the base is a regular file, or the path climbs out of the
    // base folder.
    const auto notAFolder = dir.write("file", "x");
    for (const auto& [path, where] : std::vector<std::pair<std::string, std::filesystem::path>>{
             {"/", notAFolder}, {"../../etc", dir.path()}}) {
        platform::log::Capture log;
        StorageManagerLocalStore store("zintaroSO", path, where);
        EXPECT_FALSE(store.isPersistent());
        EXPECT_FALSE(store.isSavingWorking());
        size_t errors = 0;
        for (const auto& e : log.entries())
            if (e.level == platform::log::Level::Error && e.text.find("kept in memory only") != std::string::npos) ++errors;
        EXPECT_EQ(errors, 1u) << path;
        EXPECT_FALSE(store.saveData("k", 1));  // not on the device
        EXPECT_EQ(store.loadData("k"), Value(1.0));
    }
    // "../../etc" taken from the temporary folder would land here, so nothing may have been
    // created at that place.
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path().parent_path() / "etc" / "zintaro_53_4f.sqlite"));
}

namespace {
// A store whose writes fail while `failing` is set, as on a full disk.
class FlakyStore final : public platform::store::IKeyValueStore {
public:
    // The flag is borrowed: it must outlive the store, and the test flips it to start or end the
    // failure.
    explicit FlakyStore(bool* failing) : _failing(failing) {}
    const std::string& name() const override { return _memory.name(); }
    bool persistent() const override { return true; }
    bool ok() const override { return !*_failing; }
    const std::string& lastError() const override { return _error; }
    bool put(const std::string& k, const platform::store::StoreValue& v) override {
        ++puts;
        return !*_failing && _memory.put(k, v);
    }
    // Reads ignore the flag, so a test can see which writes really arrived.
    std::optional<platform::store::StoreValue> get(const std::string& k) const override { return _memory.get(k); }
    bool remove(const std::string& k) override { return !*_failing && _memory.remove(k); }
    bool clear() override { return _memory.clear(); }
    std::vector<std::string> keys() const override { return _memory.keys(); }
    int puts = 0;

private:
    bool* _failing;
    std::string _error = "disk full";
    platform::store::MemoryStore _memory;
};
}  // namespace

TEST(StorageManagerLocalStore, FailedWriteIsReportedAndRetried) {
    bool failing = true;
    auto flaky = std::make_unique<FlakyStore>(&failing);
    // Taken before the move, since the store owns the backend afterwards; valid only while that
    // store lives.
    FlakyStore* raw = flaky.get();
    StorageManagerLocalStore store("zintaroSO", std::move(flaky));
    platform::log::Capture log;
    EXPECT_FALSE(store.saveData("dataAccessor", "{\"a\":1}"));
    EXPECT_FALSE(store.isSavingWorking());
    // Persistent describes the kind of backend, not its health, so it stays true while writes
    // fail.
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(log.contains("Error saving local store data."));
    EXPECT_TRUE(log.contains("disk full"));
    EXPECT_EQ(store.loadData("dataAccessor"), Value("{\"a\":1}"));  // still reads back
    EXPECT_FALSE(raw->get("dataAccessor").has_value());
    failing = false;
    // Saving a different key is enough to write the pending "dataAccessor" too.
    EXPECT_TRUE(store.saveData("other", true));
    EXPECT_TRUE(store.isSavingWorking());
    ASSERT_TRUE(raw->get("dataAccessor").has_value());  // written by the next save
    EXPECT_EQ(raw->get("dataAccessor")->asText(), "{\"a\":1}");
}
