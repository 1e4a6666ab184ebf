/*
 * Drives the level catalogue together with a local store in a temporary directory. Level XML goes
 * in through initializeFromXml(), which also picks up high scores already in the store; stars and
 * the playable flags follow from those scores. Tests change a score by setting the field and then
 * calling saveAsLocalStore() for that index, and read the result back from the catalogue, the
 * store or the JSON dump. The current level comes from the DataAccessor singleton, which is shared
 * by the whole process and therefore reset around the tests.
 */
#include "zintaro/game/settings/levels/LevelsSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/storage/StorageManagerLocalStore.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"
#include "zintaro/game/settings/DataAccessor.h"

using platform::data::Value;
using zintaro::game::settings::DataAccessor;
using zintaro::game::settings::levels::LevelsSystem;

namespace {
// A level file of `count` levels with star thresholds 1500, 4000, 10000.
std::string levelFile(int count) {
    std::string levels;
    // Keys count from 1 while the catalogue index counts from 0, so index 2 carries the key "3".
    for (int i = 0; i < count; ++i)
        levels += "<Level><_sKey>" + std::to_string(i + 1) +
                  "</_sKey><Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>"
                  "<_gLayout type=\"GridArray\">\n\t...\n\t...\n</_gLayout>"
                  "<StarThresholds><ST_1>1500</ST_1><ST_2>4000</ST_2><ST_3>10000</ST_3></StarThresholds></Level>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data><Levels>" + levels + "</Levels></data>";
}

struct Catalogue : ::testing::Test {
    void SetUp() override {
        DataAccessor::resetInstance();
        // The store has to be attached before the file is read, because reading the file looks up
        // the stored scores.
        catalogue.setStorageManager(&store);
        ASSERT_EQ(catalogue.initializeFromXml(levelFile(5), "assets/config/levels.xml"), "");
    }
    void TearDown() override { DataAccessor::resetInstance(); }
    // The save must follow the assignment: it writes the new score and brings the stars and locks
    // up to date.
    void win(size_t i, double score) {
        catalogue.levels()[i].highScore = score;
        catalogue.saveAsLocalStore(i);
    }
    // One character per level in catalogue order, so "ooxxx" means that only the first two levels
    // can be played.
    std::string locks() const {
        std::string out;
        for (const auto& l : catalogue.levels()) out += l.isPlayableLevel ? 'o' : 'x';
        return out;
    }
    // Members are built in this order and destroyed in reverse: the store needs the directory's
    // path, and the catalogue keeps a pointer to the store.
    testsupport::TempDir dir;
    core::storage::StorageManagerLocalStore store{"zintaroSO", "/", dir.path()};
    LevelsSystem catalogue;
};
}  // namespace

TEST_F(Catalogue, FreshInstall) {
    ASSERT_EQ(catalogue.levels().size(), 5u);
    EXPECT_EQ(locks(), "oxxxx");
    EXPECT_EQ(catalogue.levels()[0].starsCount, 0u);
    // NaN marks a level without a score, which keeps it apart from a stored 0; the dump below
    // writes it as null.
    EXPECT_TRUE(std::isnan(catalogue.levels()[0].highScore));
    EXPECT_EQ(catalogue.levels()[3].num, 3);
    EXPECT_EQ(catalogue.getAsObject().dump(), R"({"l_0":null,"l_1":null,"l_2":null,"l_3":null,"l_4":null})");
    EXPECT_TRUE(std::isnan(catalogue.getLevelsScoreSum()));
}

TEST_F(Catalogue, ScoresUnlockTheNextLevelAndGiveStars) {
    // 1500 is exactly the first threshold, so reaching a threshold is enough for its star.
    win(0, 1500);
    EXPECT_EQ(catalogue.levels()[0].starsCount, 1u);
    EXPECT_EQ(locks(), "ooxxx");
    EXPECT_EQ(store.loadData("highScore_level0"), Value(1500.0));
    win(3, 0);  // a score of 0 is stored but unlocks nothing
    EXPECT_EQ(store.loadData("highScore_level3"), Value(0.0));
    EXPECT_EQ(locks(), "ooxxx");
    win(0, 0);
    // Levels 0 and 3 now hold a score of 0 and drop out of the object, while unscored levels stay
    // in it as null.
    EXPECT_EQ(catalogue.getAsObject().dump(), R"({"l_1":null,"l_2":null,"l_4":null})");
}

TEST_F(Catalogue, UnlockAndStarsFromStoredHighScores) {
    struct Case {
        std::vector<std::pair<int, double>> stored;
        std::string locks;
        std::vector<unsigned> stars;
    };
    const std::vector<Case> cases{
        {{}, "oxxxx", {0, 0, 0, 0, 0}},
        {{{0, 1499.9}}, "ooxxx", {0, 0, 0, 0, 0}},
        {{{0, 4000}, {1, 10000}, {2, 9999}}, "oooox", {2, 3, 2, 0, 0}},
        // 0.5 is above 0 for level 2 itself, but cuts to 0 for the level after it
        {{{2, 0.5}}, "oxoxx", {0, 0, 0, 0, 0}},
        // a scored level stays unlocked without its predecessor
        {{{3, 200}}, "oxxoo", {0, 0, 0, 0, 0}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        testsupport::TempDir d;
        core::storage::StorageManagerLocalStore s{"zintaroSO", "/", d.path()};
        // Scores are stored before the catalogue exists, so the locks and stars come from reading
        // the file alone, without any save.
        for (const auto& [i, score] : cases[c].stored) s.saveData("highScore_level" + std::to_string(i), score);
        LevelsSystem cat;
        cat.setStorageManager(&s);
        ASSERT_EQ(cat.initializeFromXml(levelFile(5), "levels.xml"), "");
        std::string l;
        std::vector<unsigned> stars;
        for (const auto& info : cat.levels()) {
            l += info.isPlayableLevel ? 'o' : 'x';
            stars.push_back(info.starsCount);
        }
        EXPECT_EQ(l, cases[c].locks) << c;
        EXPECT_EQ(stars, cases[c].stars) << c;
    }
}

TEST_F(Catalogue, LastEntryRefreshesOnlyItself) {
    // The last level has no successor to unlock, and a score far above the third threshold still
    // gives three stars.
    win(4, 20000);
    EXPECT_EQ(catalogue.levels()[4].starsCount, 3u);
    EXPECT_EQ(locks(), "oxxxo");
}

TEST_F(Catalogue, CurrentLevelFollowsTheGameData) {
    EXPECT_EQ(catalogue.getCurrentLevel(), catalogue.levels()[0].params.get());
    DataAccessor::instance().setCurrentLevel(2);
    EXPECT_EQ(catalogue.getCurrentLevel()->currentLevelKey(), "3");
    // Index 9 lies outside the five levels and yields a null pointer.
    DataAccessor::instance().setCurrentLevel(9);
    EXPECT_EQ(catalogue.getCurrentLevel(), nullptr);
}

TEST_F(Catalogue, ReadingTheFileAgainReplacesTheCatalogue) {
    win(0, 3000);
    platform::log::Capture log;
    ASSERT_EQ(catalogue.initializeFromXml(levelFile(5), "levels.xml"), "");
    EXPECT_EQ(catalogue.levels().size(), 5u);
    // Level 1 is still open because the 3000 points were saved and are read again from the store.
    EXPECT_EQ(locks(), "ooxxx");
    EXPECT_TRUE(log.contains("read again"));
    const std::string error = catalogue.initializeFromXml("<data><Levels>", "assets/config/levels.xml");
    EXPECT_NE(error.find("assets/config/levels.xml"), std::string::npos);
    EXPECT_EQ(catalogue.levels().size(), 5u);  // a broken file keeps what was there
    EXPECT_TRUE(log.contains("assets/config/levels.xml"));
}

TEST(ShippedCatalogue, LoadsTheLevelFileOfThePackage) {
    // This test does not use the fixture, so it resets the singleton itself.
    DataAccessor::resetInstance();
    testsupport::TempDir dir;
    core::storage::StorageManagerLocalStore store{"zintaroSO", "/", dir.path()};
    LevelsSystem catalogue;
    catalogue.setStorageManager(&store);
    const std::string path = std::string(ZINTARO_PACKAGE_DIR) + "/assets/config/levels.xml";
    ASSERT_EQ(catalogue.initializeFromXml(testsupport::readFile(path), path), "");
    ASSERT_GT(catalogue.levels().size(), 1u);
    EXPECT_TRUE(catalogue.levels()[0].isPlayableLevel);
    EXPECT_FALSE(catalogue.levels()[1].isPlayableLevel);
    catalogue.levels()[0].highScore = 100;
    catalogue.saveAsLocalStore(0);
    EXPECT_TRUE(catalogue.levels()[1].isPlayableLevel);
    DataAccessor::resetInstance();
}
