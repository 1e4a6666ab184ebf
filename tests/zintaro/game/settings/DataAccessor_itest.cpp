/*
 * Runs the saved game state through start, play, save and restart against a real store in a
 * temporary folder. The accessor is a singleton that keeps pointers to a store and a bus supplied
 * by the test, so the shared fixture resets it around each test and replaces the wall clock with a
 * manual one. The state is kept twice: as one JSON text under "dataAccessor", and in separate keys
 * for the switches and the level scores. The later tests spoil the record, a member of it or a
 * page of the store file, then check which values fall back to defaults and which survive.
 */
#include "zintaro/game/settings/DataAccessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/ads/IAdMediator.h"
#include "core/eventbus/EventBusProxy.h"
#include "core/storage/StorageManagerLocalStore.h"
#include "platform/log/Log.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/PlayEvents.h"
#include "platform/store/SqliteStore.h"
#include "support/SqliteFile.h"
#include "support/TempDir.h"
#include "zintaro/app/StorageManager.h"

using platform::data::Value;
using zintaro::game::settings::DataAccessor;

namespace {
// Builds a level file with the requested number of identical levels, so in the tests levels differ
// only by index and score.
std::string levelFile(int count) {
    std::string levels;
    for (int i = 0; i < count; ++i)
        levels += "<Level><Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>"
                  "<_gLayout type=\"GridArray\">\n\t...\n</_gLayout>"
                  "<StarThresholds><ST_1>1000</ST_1><ST_2>3000</ST_2><ST_3>6000</ST_3></StarThresholds></Level>";
    return "<data><Levels>" + levels + "</Levels></data>";
}

// Owns what the singleton is wired to: clock, folder, bus, store and save trigger. Members are
// destroyed in reverse order, so the trigger goes before the bus it listens on, and the store
// before its folder.
class GameData : public ::testing::Test {
protected:
    // The reset drops state that an earlier test in the same process may have left in the
    // singleton. With the manual clock, time moves only when a test advances it, which allows
    // exact comparison of timestamps.
    void SetUp() override {
        DataAccessor::resetInstance();
        platform::runtime::setWallClock(&clock);
    }
    // The singleton outlives the fixture, so it has to let go of the store and bus before those
    // members die. The global clock pointer is cleared for the same reason, as the clock is a
    // member too.
    void TearDown() override {
        trigger.reset();
        DataAccessor::resetInstance();
        platform::runtime::setWallClock(nullptr);
    }
    // Start-up as the initialize state does it, on the store in `dir`.
    DataAccessor& start(int levels = 3, bool fresh = true) {
        // Passing false for fresh keeps the current instance, for tests that set something on it
        // before initialize runs.
        if (fresh) DataAccessor::resetInstance();
        // Calling this again in one test opens the new store on the same folder before the
        // assignment releases the old one. What the first run saved is therefore read back from
        // the folder, not from the old objects.
        store = std::make_unique<core::storage::StorageManagerLocalStore>("zintaroSO", "/", dir.path());
        DataAccessor& data = DataAccessor::instance();
        data.initialize(DataAccessor::Services{store.get(), &bus, {}});
        // High scores come back from the highScore_level keys, not from the JSON record, so the
        // level system needs its own link to the store as well.
        data.levelSystem()->setStorageManager(store.get());
        EXPECT_EQ(data.levelSystem()->initializeFromXml(levelFile(levels), "levels.xml"), "");
        // This object turns REQUEST_SAVE_DATA on the bus into a save. Without it the event reaches
        // no one and win() would not write the record through its request.
        trigger = std::make_unique<zintaro::app::StorageManager>(&bus);
        return data;
    }
    // What the gameplay controller does at the end of a won level.
    void win(DataAccessor& data, size_t level, double score) {
        auto& info = data.levelSystem()->levels()[level];
        // NaN marks a level without a score. It has to become 0 first: std::max(NaN, 1250)
        // compares NaN < 1250, gets false and returns NaN, so the score would be lost.
        info.highScore = std::isnan(info.highScore) ? 0 : info.highScore;
        info.highScore = std::max(info.highScore, score);
        // Writes the score under the level's own key; the bus request that follows writes the JSON
        // record. The life is added after both.
        data.levelSystem()->saveAsLocalStore(level);
        bus.dispatchSceneEventWith("REQUEST_SAVE_DATA");
        data.playerData()->addLives(1);
    }
    // Reads the text back from the store instead of asking the accessor, so a test sees what was
    // really written.
    Value storedRecord() { return Value::parse(store->loadData("dataAccessor").str()); }

    platform::runtime::ManualClock clock;
    testsupport::TempDir dir;
    core::eventbus::EventBusProxy bus{static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr};
    std::unique_ptr<core::storage::StorageManagerLocalStore> store;
    std::unique_ptr<zintaro::app::StorageManager> trigger;
};
}  // namespace

// A start on an empty store writes the two switch keys with their defaults but no record. The
// record appears with the first save, so its absence tells a new install from a played one.
TEST_F(GameData, FirstStartWritesOnlyTheSwitches) {
    DataAccessor& data = start();
    EXPECT_EQ(store->loadData("local_music_on_key"), Value(true));
    EXPECT_EQ(store->loadData("vibration_on_key"), Value(false));
    EXPECT_TRUE(store->loadData("dataAccessor").isNull());
    EXPECT_EQ(data.playerData()->numCurrency(), 190);
    EXPECT_TRUE(data.isSavingWorking());
    EXPECT_EQ(data.getCurrentLevelInfo(), &data.levelSystem()->levels()[0]);
}

// Starting from 0, each win moves timestampWhenLivesFull back by 20 minutes: 2 * -1200000 ms =
// -2400000. The stored text already holds the second step although win() requests its save before
// adding the life, so addLives must save as well. Level 2 was not played, and its NaN score is
// written as null.
TEST_F(GameData, RecordAfterTwoWinsOfAFreshInstall) {
    DataAccessor& data = start(3);
    win(data, 0, 1250);
    win(data, 1, 3400);
    const Value expected = Value::parse(
        R"({"ls":{"l_0":1250,"l_1":3400,"l_2":null},"gs":{"musicOn":true},"pd":{"numCurrency":190,)"
        R"("hasInfiniteLives":false,"timestampsLastWatchedAd":[0,0],"timestampWhenLivesFull":-2400000,)"
        R"("timestampPurchasedCoins":0,"numConsecutiveExtraMovesDeclines":0,"numTimesSeenExplainGiftPopup":0}})");
    EXPECT_EQ(storedRecord(), expected) << store->loadData("dataAccessor").str();
    EXPECT_EQ(data.getAsObject(), expected);
    // Score keys count from zero like the record's members: highScore_level1 and l_1 are both the
    // second level.
    EXPECT_EQ(store->loadData("highScore_level1"), Value(3400.0));
}

// The purchase saves by itself (190 + 100 = 290 coins), and the two requests add one save each,
// which makes three log lines. Requests are not merged or delayed. After destroy() the trigger no
// longer reacts, so the count stays at three.
TEST_F(GameData, EverySaveRequestWritesTheWholeRecordAtOnce) {
    DataAccessor& data = start();
    platform::log::Capture log;
    data.playerData()->onPlayerEarnCurrencyFromPurchase(100);
    EXPECT_EQ(storedRecord()["pd"]["numCurrency"], Value(290));
    bus.dispatchSceneEventWith("REQUEST_SAVE_DATA");
    bus.dispatchSceneEventWith("REQUEST_SAVE_DATA");
    EXPECT_EQ(log.count("Saving data successful"), 3u);
    trigger->destroy();
    bus.dispatchSceneEventWith("REQUEST_SAVE_DATA");
    EXPECT_EQ(log.count("Saving data successful"), 3u);
    bus.dispatchSceneEventWith("REQUEST_SAVE_DATA", Value(), "TOPIC_UI");
    EXPECT_EQ(log.count("Saving data successful"), 3u);
}

// Losing one of five lives sets the time of full lives 20 minutes ahead, and the ad pays 20 coins
// (190 + 20 = 210). The restored timestamp must stay absolute: one minute later it is still the
// first start's time plus 20 minutes, hence the subtraction of that minute in the expected value.
TEST_F(GameData, RestoreOnTheNextStart) {
    {
        DataAccessor& data = start();
        data.playerData()->setHighestLevelCompleted(11);
        data.playerData()->loseALife();
        data.gameSettings()->setMusicOn(false);
        data.playerData()->onPlayerEarnCurrencyFromOptInAd();
    }
    clock.advance(60 * 1000);
    DataAccessor& data = start();
    EXPECT_EQ(data.playerData()->numCurrency(), 210);
    EXPECT_FALSE(data.gameSettings()->musicOn());
    EXPECT_EQ(data.playerData()->timestampWhenLivesFull(), double(clock.nowEpochMs() - 60 * 1000 + 20 * 60 * 1000));
    // The restore blocks interstitials for ten minutes from now.
    EXPECT_EQ(data.playerData()->getTimestampLastWatchedAd(1), double(clock.nowEpochMs()));
    // Page views are not a member of the record, so they start again from zero.
    EXPECT_EQ(data.numPageViews(), 0);
}

// An empty "gs" object is valid and simply says nothing about music, so the switch keeps its
// default, while the "pd" part beside it still loads its 7 coins.
TEST_F(GameData, SettingsRecordWithoutMusicOnKeepsTheSwitch) {
    store = std::make_unique<core::storage::StorageManagerLocalStore>("zintaroSO", "/", dir.path());
    store->saveData("dataAccessor", R"({"gs":{},"pd":{"numCurrency":7}})");
    // Closes the store that planted the record, so start() opens the folder as a later run would.
    store.reset();
    DataAccessor& data = start();
    EXPECT_TRUE(data.gameSettings()->musicOn());
    EXPECT_EQ(store->loadData("local_music_on_key"), Value(true));
    EXPECT_EQ(data.playerData()->numCurrency(), 7);
}

namespace {
// Picks out error entries only, so tests can demand exactly one complaint however many lines of
// other levels the load logs.
std::vector<std::string> errorLines(const platform::log::Capture& log) {
    std::vector<std::string> lines;
    for (const auto& e : log.entries())
        if (e.level == platform::log::Level::Error) lines.push_back(e.text);
    return lines;
}
}  // namespace

// When the text as a whole cannot be used, nothing in it is applied, not even parts that look
// readable. The text is copied to "dataAccessor_damaged", because the next save overwrites the
// record itself.
TEST_F(GameData, RecordThatIsNoJsonObjectLoadsAsDefaultsAndIsKeptAside) {
    // Pairs each text with a phrase its error line must contain. They cover a cut-off object,
    // valid JSON of the wrong kind, a number too large for a double (1e999), and 100000 nested
    // arrays, which must be refused by a depth limit instead of exhausting the stack.
    const std::vector<std::pair<std::string, std::string>> damaged{
        {"{\"gs\":{\"musicOn\":false},\"pd\":{\"numCurrency\":5", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {"\"coins\"", "not a JSON object"},
        {R"({"pd":{"numCurrency":1e999}})", "not JSON"},
        {"{\"pd\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "nests deeper"},
    };
    for (const auto& [text, fault] : damaged) {
        // A folder per case keeps one case's damaged copy from being found by the next.
        testsupport::TempDir d;
        {
            core::storage::StorageManagerLocalStore s("zintaroSO", "/", d.path());
            s.saveData("local_music_on_key", true);
            s.saveData("dataAccessor", text);
        }
        DataAccessor::resetInstance();
        core::storage::StorageManagerLocalStore s("zintaroSO", "/", d.path());
        // The capture has to exist before initialize, since the load is what logs the fault and
        // the purse.
        platform::log::Capture log;
        DataAccessor& data = DataAccessor::instance();
        data.initialize(DataAccessor::Services{&s, &bus, {}});
        EXPECT_EQ(data.playerData()->numCurrency(), 190) << text;
        // The switch comes from its own key, stored as true above. The first text says musicOn
        // false before it breaks off, so a partly applied record would fail here.
        EXPECT_TRUE(data.gameSettings()->musicOn()) << text;
        EXPECT_EQ(s.loadData("dataAccessor_damaged"), Value(text)) << text;
        EXPECT_EQ(s.loadData("dataAccessor"), Value(text)) << text;  // untouched until the next save
        const auto lines = errorLines(log);
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_NE(lines[0].find(fault), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("dataAccessor_damaged"), std::string::npos) << lines[0];
        EXPECT_TRUE(log.contains("purse: 190 coins, 5 lives")) << text;
        // Saving replaces the bad record with good defaults, but must leave the copy alone, as it
        // is then the last trace of the player's data.
        EXPECT_TRUE(data.save());
        EXPECT_EQ(s.loadData("dataAccessor_damaged"), Value(text)) << text;
    }
    // A value that is not text at all.
    store = std::make_unique<core::storage::StorageManagerLocalStore>("zintaroSO", "/", dir.path());
    // Stores a number where text is expected, so the load has to check the value's type before it
    // tries to parse.
    store->saveData("dataAccessor", 12.0);
    store.reset();
    platform::log::Capture log;
    DataAccessor& data = start();
    EXPECT_EQ(data.playerData()->numCurrency(), 190);
    EXPECT_TRUE(log.contains("not text"));
}

// A whole record of a player well into the game, with one member spoiled at a
// time: that member keeps its default, everything around it loads.
TEST_F(GameData, OneBadMemberKeepsEveryOtherMember) {
    const int64_t now = clock.nowEpochMs();
    const int64_t MIN = 60 * 1000;
    // Holds what the accessor should report after a load. Each case starts from the good player
    // and changes just the fields its bad member affects.
    struct Player {
        int coins = 12690;
        bool infinite = false;
        double optInAd;
        double livesFull;  // 40 minutes ahead: 3 lives
        double purchased;
        int declines = 2, seen = 1;
        bool musicOn = false;
    };
    // Lives return at 20 minutes each, so 40 minutes until full means two are missing: 5 - 2 = 3.
    // The values differ from the defaults, except infinite lives, so a member that wrongly fell
    // back would show.
    const Player good{12690, false, double(now - 30 * MIN), double(now + 40 * MIN), double(now - 90 * MIN), 2, 1, false};
    const auto member = [](const char* name, const std::string& json) { return std::pair<std::string, std::string>(name, json); };
    // Writes the good player as JSON text and swaps in one bad value, named as "pd.x",
    // "gs.musicOn", or "pd" or "gs" for a whole part. Text is used because several of the bad
    // values could not come from a normal save.
    const auto recordWith = [&](const std::pair<std::string, std::string>& bad) {
        std::vector<std::pair<std::string, std::string>> pd{
            member("numCurrency", std::to_string(good.coins)),
            member("hasInfiniteLives", "false"),
            member("timestampsLastWatchedAd", "[" + std::to_string(int64_t(good.optInAd)) + ",0]"),
            member("timestampWhenLivesFull", std::to_string(int64_t(good.livesFull))),
            member("timestampPurchasedCoins", std::to_string(int64_t(good.purchased))),
            member("numConsecutiveExtraMovesDeclines", "2"),
            member("numTimesSeenExplainGiftPopup", "1"),
        };
        std::string gs = R"({"musicOn":false})";
        std::string pdText;
        for (auto& [name, json] : pd) {
            if ("pd." + name == bad.first) json = bad.second;
            pdText += (pdText.empty() ? "" : ",") + ("\"" + name + "\":" + json);
        }
        pdText = "{" + pdText + "}";
        // Whole parts are replaced last, after the members have been joined, so "pd" = 7 discards
        // the object built above.
        if (bad.first == "gs.musicOn") gs = "{\"musicOn\":" + bad.second + "}";
        if (bad.first == "gs") gs = bad.second;
        if (bad.first == "pd") pdText = bad.second;
        return R"({"ls":{"l_0":1250,"l_1":3400,"l_2":null},"gs":)" + gs + ",\"pd\":" + pdText + "}";
    };
    struct Case {
        const char* member;
        const char* json;
        // A plain function pointer is enough because the lambdas capture nothing; one that
        // captured a local would no longer convert.
        void (*expect)(Player&);  // what the bad member reads as
        bool logged;
    };
    const auto coinsDefault = [](Player& p) { p.coins = 190; };
    // A whole number written as 12690.0 is accepted without complaint, while 1.5 is not rounded.
    // Numbers out of range are clamped and logged: 4294967486 is 2^32 + 190, so cutting it to 32
    // bits would give 190 and look like the default, whereas clamping gives 2147483647. Ad
    // timestamps must come as a full pair, so [5] is dropped whole.
    const Case cases[] = {
        {"pd.numCurrency", "12690.0", [](Player&) {}, false},
        {"pd.numCurrency", "1.5", coinsDefault, true},
        {"pd.numCurrency", "\"12690\"", coinsDefault, true},
        {"pd.numCurrency", "null", coinsDefault, true},
        {"pd.numCurrency", "4294967486", [](Player& p) { p.coins = 2147483647; }, true},
        {"pd.numCurrency", "-12690", [](Player& p) { p.coins = 0; }, true},
        {"pd.hasInfiniteLives", "1", [](Player&) {}, true},
        {"pd.hasInfiniteLives", "\"false\"", [](Player&) {}, true},
        {"pd.timestampsLastWatchedAd", "[5]", [](Player& p) { p.optInAd = 0; }, true},
        {"pd.timestampsLastWatchedAd", "null", [](Player& p) { p.optInAd = 0; }, true},
        {"pd.timestampWhenLivesFull", "null", [](Player& p) { p.livesFull = 0; }, true},
        {"pd.timestampWhenLivesFull", "\"soon\"", [](Player& p) { p.livesFull = 0; }, true},
        {"pd.timestampPurchasedCoins", "{}", [](Player& p) { p.purchased = 0; }, true},
        {"pd.numConsecutiveExtraMovesDeclines", "2.5", [](Player& p) { p.declines = 0; }, true},
        {"pd.numTimesSeenExplainGiftPopup", "[]", [](Player& p) { p.seen = 0; }, true},
        // A switch that cannot be read keeps what its own key holds (off here).
        {"gs.musicOn", "1", [](Player&) {}, true},
        {"gs", "\"off\"", [](Player&) {}, true},
        {"pd", "7", [](Player& p) { p = Player{190, false, 0, 0, 0, 0, 0, false}; }, true},
        {"pd", "null", [](Player& p) { p = Player{190, false, 0, 0, 0, 0, 0, false}; }, true},
    };
    for (const Case& c : cases) {
        const std::string text = recordWith({c.member, c.json});
        testsupport::TempDir d;
        {
            core::storage::StorageManagerLocalStore s("zintaroSO", "/", d.path());
            // Both switches are stored opposite to their defaults. An unreadable "gs" therefore
            // has to show music off from this key; falling back to the default would turn it on.
            s.saveData("local_music_on_key", false);
            s.saveData("vibration_on_key", true);
            s.saveData("highScore_level0", 1250.0);
            s.saveData("highScore_level1", 3400.0);
            s.saveData("dataAccessor", text);
        }
        DataAccessor::resetInstance();
        store = std::make_unique<core::storage::StorageManagerLocalStore>("zintaroSO", "/", d.path());
        platform::log::Capture log;
        DataAccessor& data = DataAccessor::instance();
        data.initialize(DataAccessor::Services{store.get(), &bus, {}});
        data.levelSystem()->setStorageManager(store.get());
        ASSERT_EQ(data.levelSystem()->initializeFromXml(levelFile(3), "levels.xml"), "");
        // Below this progress the count reads as five whatever the timestamp says, so the expected
        // three lives could not be seen.
        data.playerData()->setHighestLevelCompleted(11);  // lives are counted

        Player expected = good;
        c.expect(expected);
        const auto* p = data.playerData();
        const std::string what = std::string(c.member) + " = " + c.json;
        EXPECT_EQ(p->numCurrency(), expected.coins) << what;
        EXPECT_EQ(p->hasInfiniteLives(), expected.infinite) << what;
        EXPECT_EQ(p->getTimestampLastWatchedAd(0), expected.optInAd) << what;
        EXPECT_EQ(p->timestampWhenLivesFull(), expected.livesFull) << what;
        // A lost timestamp reads as 0, which lies in the past, so the player has full lives.
        EXPECT_EQ(p->getNumLivesLeft(), expected.livesFull > double(now) ? 3 : 5) << what;
        EXPECT_EQ(p->timestampPurchasedCoins(), expected.purchased) << what;
        EXPECT_EQ(p->numConsecutiveExtraMovesDeclines(), expected.declines) << what;
        EXPECT_EQ(p->numTimesSeenExplainGiftPopup(), expected.seen) << what;
        EXPECT_EQ(data.gameSettings()->musicOn(), expected.musicOn) << what;
        EXPECT_TRUE(data.gameSettings()->vibrationOn()) << what;
        EXPECT_EQ(data.levelSystem()->levels()[0].highScore, 1250) << what;
        EXPECT_EQ(data.levelSystem()->levels()[1].highScore, 3400) << what;
        EXPECT_TRUE(log.contains("purse: " + std::to_string(expected.coins) + " coins")) << what;

        const auto lines = errorLines(log);
        if (!c.logged) {
            EXPECT_TRUE(lines.empty()) << what << ": " << (lines.empty() ? "" : lines[0]);
            EXPECT_TRUE(store->loadData("dataAccessor_damaged").isNull()) << what;
            // The accepted 12690.0 ends here: with no fault there must be neither an error line
            // nor a damaged copy.
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << what;
        EXPECT_NE(lines[0].find(std::string("member \"") + c.member + "\""), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("dataAccessor_damaged"), std::string::npos) << lines[0];
        EXPECT_EQ(store->loadData("dataAccessor_damaged"), Value(text)) << what;
        // The next save writes what loaded; the copy stays as it was.
        ASSERT_TRUE(data.save());
        // The repaired value is what gets saved, so a coin count of -12690 is stored as 0 from now
        // on.
        EXPECT_EQ(storedRecord()["pd"]["numCurrency"], Value(expected.coins)) << what;
        EXPECT_EQ(store->loadData("dataAccessor_damaged"), Value(text)) << what;
    }
}

// A store file with one page spoiled in the middle: the game starts on what
// the file still gives, keeps the file aside and says what was lost.
TEST_F(GameData, DamagedStoreFileGivesBackWhatItStillHolds) {
    // Enough levels to spread the rows over several pages, so that one spoiled page need not take
    // everything with it.
    constexpr int LEVELS = 200;
    // Gives each level its own score, for example 1185 for level 5, so a row restored under the
    // wrong key is noticed.
    const auto scoreOf = [](int level) { return 1000.0 + 37 * level; };
    {
        DataAccessor& data = start(LEVELS);
        for (int i = 0; i < LEVELS; ++i) win(data, size_t(i), scoreOf(i));
        // 190 + 12500 gives the 12690 coins expected below if the record survives.
        data.playerData()->onPlayerEarnCurrencyFromPurchase(12500);
        data.gameSettings()->setMusicOn(false);
        bus.dispatchSceneEventWith("REQUEST_SAVE_DATA");
    }
    trigger.reset();
    store.reset();
    const auto file = dir / platform::store::SqliteStore::fileNameFor("zintaroSO");
    // SQLite removes the write-ahead log when its last connection closes cleanly. If it were still
    // there, rows could be read from it and spoiling a page of the main file would prove little.
    ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));

    // The page in the middle of the file, and the rows it takes with it.
    const auto pages = testsupport::sqlitePages(file);
    const testsupport::SqlitePage& hit = pages[pages.size() / 2];
    const auto keys = testsupport::entriesByRowid(file, "key");
    // Works out the loss before the page is overwritten, while the file can still be read. A leaf
    // takes only its own rows; an internal page cuts off the leaves below it, so all keys are
    // counted as lost.
    std::set<std::string> lost;
    if (hit.owner == "entries" && hit.type == "leaf")
        for (int64_t rowid : testsupport::rowidsOnTableLeaf(file, hit.number)) lost.insert(keys.at(rowid));
    if (hit.owner == "entries" && hit.type == "internal")
        for (const auto& [rowid, key] : keys) lost.insert(key);
    // Stops the test if the middle page holds no rows, since the checks below would then pass
    // without testing a loss.
    ASSERT_FALSE(lost.empty()) << "page " << hit.number << " of " << hit.owner << " holds no rows";
    testsupport::overwritePage(file, hit.number);

    // The first start rescues the rows into a new file. The second must find that file in order
    // and report no damage, with the same values as before.
    for (int run = 0; run < 2; ++run) {
        platform::log::Capture log;
        DataAccessor& data = start(LEVELS);
        const std::string when = run == 0 ? "first start" : "second start";
        for (int i = 0; i < LEVELS; ++i) {
            const double score = data.levelSystem()->levels()[size_t(i)].highScore;
            if (lost.count("highScore_level" + std::to_string(i))) {
                EXPECT_TRUE(std::isnan(score)) << when << ": level " << i;
            } else {
                EXPECT_EQ(score, scoreOf(i)) << when << ": level " << i;
            }
        }
        const int coins = lost.count("dataAccessor") ? 190 : 12690;
        EXPECT_EQ(data.playerData()->numCurrency(), coins) << when;
        EXPECT_TRUE(log.contains("purse: " + std::to_string(coins) + " coins")) << when;
        // Music was switched off, and that is stored both in its own key and in the record. Either
        // one is enough to restore it, so it comes back on only when both rows are gone.
        EXPECT_EQ(data.gameSettings()->musicOn(), lost.count("local_music_on_key") && lost.count("dataAccessor")) << when;
        if (run == 0) {
            EXPECT_EQ(log.count("moved aside"), 1u);
            // The reported numbers must add up to the rows that were in the file before the
            // damage.
            EXPECT_TRUE(log.contains(std::to_string(lost.size()) + " rows lost"));
            EXPECT_TRUE(log.contains(std::to_string(keys.size() - lost.size()) + " rows saved"));
        } else {
            EXPECT_FALSE(log.contains("damaged")) << when;
        }
        bus.dispatchSceneEventWith("REQUEST_SAVE_DATA");
        trigger.reset();
        store.reset();
    }
    // The second start must not set another file aside.
    EXPECT_EQ(testsupport::damagedFilesAside(dir.path()).size(), 1u);
}

// The store is given a plain file where it needs a folder, so it cannot write to disk. The game
// still runs, but save() returns false and the log tells why.
TEST_F(GameData, MemoryFallBackIsVisibleToTheGame) {
    const auto notAFolder = dir.write("file", "x");
    platform::log::Capture log;
    core::storage::StorageManagerLocalStore s("zintaroSO", "/", notAFolder);
    DataAccessor& data = DataAccessor::instance();
    data.initialize(DataAccessor::Services{&s, &bus, {}});
    EXPECT_FALSE(data.isSavingWorking());
    EXPECT_FALSE(data.save());
    EXPECT_TRUE(log.contains("cannot be saved on this device"));
}

TEST_F(GameData, AdMediatorSetBeforeInitializeReachesThePlayerData) {
    struct Mediator : core::ads::IAdMediator {
        bool checkOptInAdAvailability() override { return true; }
        bool checkInterstitialAdAvailability() override { return true; }
    } mediator;
    DataAccessor::instance().setAdMediator(&mediator);
    // A fresh start would reset the singleton and lose the mediator just set, so the instance is
    // kept.
    DataAccessor& data = start(3, false);
    EXPECT_EQ(data.playerData()->adMediator(), static_cast<core::ads::IAdMediator*>(&mediator));
    data.playerData()->setHighestLevelCompleted(5);
    EXPECT_TRUE(data.playerData()->canWatchOptInAd());
}

// The expected list follows the calls as coins/lives: 190/5 at the load, 190/4 after the lost
// life, 210/4 after the ad and again for the explicit save. The restart reports 210/5 because
// lives are not yet counted; once progress is set, the same stored timestamp gives four.
TEST_F(GameData, PursePlayEventsComeAtTheLoadAndAfterEverySave) {
    const std::string file = (dir.path() / "events.jsonl").string();
    // Opened before the first start, so the purse announced by the load is in the file.
    ASSERT_TRUE(platform::runtime::PlayEvents::open(file));
    {
        DataAccessor& data = start();
        data.playerData()->setHighestLevelCompleted(11);
        data.playerData()->loseALife();                      // saves: 4 lives
        data.playerData()->onPlayerEarnCurrencyFromOptInAd();  // saves: 210 coins
        ASSERT_TRUE(data.save());
    }
    // A restart on the same store starts with the purse as saved; lives are
    // counted only once the level select has opened the twelfth level.
    DataAccessor& again = start(3, true);
    // Closed before reading, so the events are complete in the file.
    platform::runtime::PlayEvents::close();
    std::vector<std::string> purses;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const Value event = Value::parse(line);
        if (event["type"].asString() == "purse")
            purses.push_back(std::to_string(event["coins"].asInt()) + "/" + std::to_string(event["lives"].asInt()));
    }
    EXPECT_EQ(purses, (std::vector<std::string>{"190/5", "190/4", "210/4", "210/4", "210/5"}));
    EXPECT_EQ(again.playerData()->numCurrency(), 210);
    again.playerData()->setHighestLevelCompleted(11);
    EXPECT_EQ(again.playerData()->getNumLivesLeft(), 4);
}

TEST_F(GameData, AFailedSaveSendsNoPurse) {
    const std::string file = (dir.path() / "events.jsonl").string();
    DataAccessor& data = start();
    // Opened after the normal start, which keeps that start's purse out of the count.
    ASSERT_TRUE(platform::runtime::PlayEvents::open(file));
    DataAccessor::instance().initialize(DataAccessor::Services{nullptr, &bus, {}});
    EXPECT_FALSE(data.save());
    platform::runtime::PlayEvents::close();
    std::ifstream in(file);
    size_t purses = 0;
    // Adds one for each line that mentions a purse, as the comparison yields 0 or 1.
    for (std::string line; std::getline(in, line);) purses += line.find("\"purse\"") != std::string::npos;
    // The load with no store announces its purse; the save that reached no store does not.
    EXPECT_EQ(purses, 1u);
}
