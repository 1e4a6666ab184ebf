#include "zintaro/game/settings/DataAccessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ads/IAdMediator.h"
#include "core/eventbus/EventBusProxy.h"
#include "core/storage/StorageManagerLocalStore.h"
#include "platform/log/Log.h"
#include "platform/runtime/Clock.h"
#include "support/TempDir.h"
#include "zintaro/app/StorageManager.h"

using platform::data::Value;
using zintaro::game::settings::DataAccessor;

namespace {
std::string levelFile(int count) {
    std::string levels;
    for (int i = 0; i < count; ++i)
        levels += "<Level><Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>"
                  "<_gLayout type=\"GridArray\">\n\t...\n</_gLayout>"
                  "<StarThresholds><ST_1>1000</ST_1><ST_2>3000</ST_2><ST_3>6000</ST_3></StarThresholds></Level>";
    return "<data><Levels>" + levels + "</Levels></data>";
}

class GameData : public ::testing::Test {
protected:
    void SetUp() override {
        DataAccessor::resetInstance();
        platform::runtime::setWallClock(&clock);
    }
    void TearDown() override {
        trigger.reset();
        DataAccessor::resetInstance();
        platform::runtime::setWallClock(nullptr);
    }
    // Start-up as the initialize state does it, on the store in `dir`.
    DataAccessor& start(int levels = 3, bool fresh = true) {
        if (fresh) DataAccessor::resetInstance();
        store = std::make_unique<core::storage::StorageManagerLocalStore>("zintaroSO", "/", dir.path());
        DataAccessor& data = DataAccessor::instance();
        data.initialize(DataAccessor::Services{store.get(), &bus, {}});
        data.levelSystem()->setStorageManager(store.get());
        EXPECT_EQ(data.levelSystem()->initializeFromXml(levelFile(levels), "levels.xml"), "");
        trigger = std::make_unique<zintaro::app::StorageManager>(&bus);
        return data;
    }
    // What the gameplay controller does at the end of a won level.
    void win(DataAccessor& data, size_t level, double score) {
        auto& info = data.levelSystem()->levels()[level];
        info.highScore = std::isnan(info.highScore) ? 0 : info.highScore;
        info.highScore = std::max(info.highScore, score);
        data.levelSystem()->saveAsLocalStore(level);
        bus.dispatchSceneEventWith("REQUEST_SAVE_DATA");
        data.playerData()->addLives(1);
    }
    Value storedRecord() { return Value::parse(store->loadData("dataAccessor").str()); }

    platform::runtime::ManualClock clock;
    testsupport::TempDir dir;
    core::eventbus::EventBusProxy bus{static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr};
    std::unique_ptr<core::storage::StorageManagerLocalStore> store;
    std::unique_ptr<zintaro::app::StorageManager> trigger;
};
}  // namespace

TEST_F(GameData, FirstStartWritesOnlyTheSwitches) {
    DataAccessor& data = start();
    EXPECT_EQ(store->loadData("local_music_on_key"), Value(true));
    EXPECT_EQ(store->loadData("vibration_on_key"), Value(false));
    EXPECT_TRUE(store->loadData("dataAccessor").isNull());
    EXPECT_EQ(data.playerData()->numCurrency(), 190);
    EXPECT_TRUE(data.isSavingWorking());
    EXPECT_EQ(data.getCurrentLevelInfo(), &data.levelSystem()->levels()[0]);
}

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
    EXPECT_EQ(store->loadData("highScore_level1"), Value(3400.0));
}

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
    EXPECT_EQ(data.numPageViews(), 0);
}

TEST_F(GameData, SettingsRecordWithoutMusicOnKeepsTheSwitch) {
    store = std::make_unique<core::storage::StorageManagerLocalStore>("zintaroSO", "/", dir.path());
    store->saveData("dataAccessor", R"({"gs":{},"pd":{"numCurrency":7}})");
    store.reset();
    DataAccessor& data = start();
    EXPECT_TRUE(data.gameSettings()->musicOn());
    EXPECT_EQ(store->loadData("local_music_on_key"), Value(true));
    EXPECT_EQ(data.playerData()->numCurrency(), 7);
}

TEST_F(GameData, DamagedRecordLoadsAsDefaultsAndIsKeptAside) {
    const std::vector<std::pair<std::string, std::string>> damaged{
        {"{\"gs\":{\"musicOn\":false},\"pd\":{\"numCurrency\":5", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"gs":{"musicOn":"off"},"pd":{"numCurrency":5}})", "\"musicOn\""},
        {R"({"gs":{"musicOn":false},"pd":{"numCurrency":"lots"}})", "\"numCurrency\""},
        {R"({"gs":{"musicOn":false},"pd":{"numCurrency":5,"timestampsLastWatchedAd":[1]}})", "\"timestampsLastWatchedAd\""},
        {R"({"gs":{"musicOn":false},"pd":7})", "\"pd\""},
        {"{\"pd\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "nests deeper"},
    };
    for (const auto& [text, fault] : damaged) {
        testsupport::TempDir d;
        {
            core::storage::StorageManagerLocalStore s("zintaroSO", "/", d.path());
            s.saveData("local_music_on_key", true);
            s.saveData("dataAccessor", text);
        }
        DataAccessor::resetInstance();
        core::storage::StorageManagerLocalStore s("zintaroSO", "/", d.path());
        platform::log::Capture log;
        DataAccessor& data = DataAccessor::instance();
        data.initialize(DataAccessor::Services{&s, &bus, {}});
        EXPECT_EQ(data.playerData()->numCurrency(), 190) << text;
        EXPECT_TRUE(data.gameSettings()->musicOn()) << text;
        EXPECT_EQ(s.loadData("dataAccessor_damaged"), Value(text)) << text;
        EXPECT_EQ(s.loadData("dataAccessor"), Value(text)) << text;  // untouched until the next save
        size_t lines = 0;
        for (const auto& e : log.entries())
            if (e.level == platform::log::Level::Error) {
                ++lines;
                EXPECT_NE(e.text.find(fault), std::string::npos) << e.text;
                EXPECT_NE(e.text.find("dataAccessor_damaged"), std::string::npos) << e.text;
            }
        EXPECT_EQ(lines, 1u) << text;
        EXPECT_TRUE(data.save());
        EXPECT_EQ(s.loadData("dataAccessor_damaged"), Value(text)) << text;
    }
    // A value that is not text at all.
    store = std::make_unique<core::storage::StorageManagerLocalStore>("zintaroSO", "/", dir.path());
    store->saveData("dataAccessor", 12.0);
    store.reset();
    platform::log::Capture log;
    DataAccessor& data = start();
    EXPECT_EQ(data.playerData()->numCurrency(), 190);
    EXPECT_TRUE(log.contains("not text"));
}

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
    DataAccessor& data = start(3, false);
    EXPECT_EQ(data.playerData()->adMediator(), static_cast<core::ads::IAdMediator*>(&mediator));
    data.playerData()->setHighestLevelCompleted(5);
    EXPECT_TRUE(data.playerData()->canWatchOptInAd());
}
