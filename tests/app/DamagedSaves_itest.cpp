// The built game started headless on data folders that hold damaged saves:
// a saved record with one bad member, and a store file with a spoiled page.
// Each start keeps the coins that could be read, as the purse line of the
// start-up shows, and names the damage in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/storage/StorageManagerLocalStore.h"
#include "platform/store/SqliteStore.h"
#include "support/GameProcess.h"
#include "support/SqliteFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class DamagedSaves : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(std::string(ZINTARO_BINARY_DIR) + "/zintaro")) GTEST_SKIP() << "the game is not built";
    }
    testsupport::GameOutcome start(const fs::path& data) {
        const std::string settings = tmp.write("no-telemetry.json", R"({"SecureTavrinServerUrl": ""})").string();
        return testsupport::runGame({"--headless", "--frames", "30", "--data-dir", data.string(), "--settings", settings}, tmp,
                                    data.filename().string() + ".log");
    }
    // A player's record with 12690 coins, one member replaced.
    static std::string record(const std::string& member = "", const std::string& json = "") {
        std::string declines = "2", seen = "1";
        if (member == "numConsecutiveExtraMovesDeclines") declines = json;
        if (member == "numTimesSeenExplainGiftPopup") seen = json;
        return R"({"ls":{},"gs":{"musicOn":false},"pd":{"numCurrency":12690,"hasInfiniteLives":false,)"
               R"("numConsecutiveExtraMovesDeclines":)" + declines + R"(,"numTimesSeenExplainGiftPopup":)" + seen + "}}";
    }
    testsupport::TempDir tmp{"zintaro-damaged-saves"};
};

}  // namespace

TEST_F(DamagedSaves, ABadMemberOfTheSavedRecordKeepsTheCoins) {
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
            core::storage::StorageManagerLocalStore store(std::string("zintaroSO"), std::string("/"), data);
            ASSERT_TRUE(store.saveData("dataAccessor", record(row.member, row.json)));
        }
        const auto o = start(data);
        ASSERT_EQ(o.status, 0) << o.output.substr(0, 4000);
        EXPECT_TRUE(o.has("purse: 12690 coins, 5 lives")) << row.member << "\n" << o.output.substr(0, 4000);
        EXPECT_TRUE(o.has(std::string("member \"pd.") + row.member + "\"")) << row.member;
    }
}

TEST_F(DamagedSaves, ASpoiledStorePageKeepsTheRowsThatCanBeRead) {
    const fs::path data = tmp / "page";
    fs::create_directories(data);
    {
        core::storage::StorageManagerLocalStore store(std::string("zintaroSO"), std::string("/"), data);
        for (int i = 0; i < 200; ++i) ASSERT_TRUE(store.saveData("highScore_level" + std::to_string(i), 1000.0 + 37 * i));
        ASSERT_TRUE(store.saveData("dataAccessor", record()));
    }
    const fs::path file = data / platform::store::SqliteStore::fileNameFor("zintaroSO");
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));
    // A table leaf that holds high scores but not the record.
    const auto keys = testsupport::entriesByRowid(file, "key");
    uint32_t spoiled = 0;
    size_t lost = 0;
    for (const auto& page : testsupport::sqlitePages(file)) {
        if (page.owner != "entries" || page.type != "leaf") continue;
        const auto rowids = testsupport::rowidsOnTableLeaf(file, page.number);
        bool holdsRecord = false;
        for (int64_t r : rowids) holdsRecord = holdsRecord || keys.at(r) == "dataAccessor";
        if (!holdsRecord && !rowids.empty()) {
            spoiled = page.number;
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
    EXPECT_EQ(testsupport::damagedFilesAside(data).size(), 1u);

    // The next start finds a sound store and the same coins.
    const auto again = start(data);
    EXPECT_TRUE(again.has("purse: 12690 coins")) << again.output.substr(0, 4000);
    EXPECT_FALSE(again.has("rows lost"));
}
