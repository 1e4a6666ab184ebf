#include <gtest/gtest.h>

#include <string>

#include "support/ModelKit.h"
#include "support/RecordingSoundManager.h"
#include "support/ScriptedRandom.h"
#include "zintaro/game/settings/levels/LevelFile.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/utils/SeededRandom.h"

using zintaro::game::settings::levels::LevelFile;

TEST(ShippedLevels, EveryLevelLoadsAndBuilds) {
    auto file = LevelFile::load(std::string(ZINTARO_PACKAGE_DIR) + "/" + std::string(LevelFile::PATH));
    ASSERT_TRUE(file.ok()) << file.error;
    ASSERT_EQ(file.levels.size(), 25u);
    EXPECT_EQ(file.levels[0]->currentLevelKey(), "1");
    EXPECT_EQ(file.levels[0]->movesData().movesAllowed(), -1);
    EXPECT_TRUE(file.levels.back()->isRegularLevelsEnd());
    zintaro::utils::SeededRandom rnd(3);
    testsupport::RulesRandomScope scope(rnd);
    for (size_t i = 0; i < file.levels.size(); ++i) {
        testsupport::ModelKit kit;
        testsupport::RecordingSoundManager sounds;
        zintaro::gameplay::board::Board board(&kit.fsm, &kit.bus, &sounds);
        board.createLevel(file.levels[i].get());
        auto& grid = board.grid();
        for (const auto& t : grid.tiles()) {
            const int slot = t->properties().colorID;
            if (slot >= 0) {
                EXPECT_FALSE(file.levels[i]->colorsData().getColorName(slot).empty()) << "level " << i;
            }
        }
        // Level 1 opens with a group of twelve at (3, 3) and a group of four at (0, 0).
        if (i == 0) {
            auto& finder = board.matchRecognizer().groupFinder();
            EXPECT_EQ(finder.getMatchableGroupForCell(&grid, grid.getGridSpaceAt(3, 3)).size(), 12u);
            EXPECT_EQ(finder.getMatchableGroupForCell(&grid, grid.getGridSpaceAt(0, 0)).size(), 4u);
        }
        EXPECT_FALSE(board.matchRecognizer().groupFinder().getAllMatchableTileGroups(&grid).largestGroupSize < 2) << "level " << i;
        board.dispose();
    }
}
