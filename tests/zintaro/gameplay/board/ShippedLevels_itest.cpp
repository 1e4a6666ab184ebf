#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/ModelKit.h"
#include "support/RecordingSoundManager.h"
#include "support/ScriptedRandom.h"
#include "zintaro/game/settings/levels/LevelFile.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/tiles/DivisibleTile.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/utils/SeededRandom.h"

using zintaro::game::settings::levels::LevelFile;
namespace tiles = zintaro::gameplay::board::tiles;

// Every shipped level builds on several seeds into a board with a move; its
// tiles show a display colour, its masks have a strength (a mask of strength 0
// has no drawing), and its divisible tiles are whole tiles: initialised,
// registered, matchable and movable, as the mended construction makes them.
TEST(ShippedLevels, EveryLevelBuildsWithWholeTiles) {
    auto file = LevelFile::load(std::string(ZINTARO_PACKAGE_DIR) + "/" + std::string(LevelFile::PATH));
    ASSERT_TRUE(file.ok()) << file.error;
    int divisible = 0;
    for (unsigned long long seed : {3ull, 17ull}) {
        zintaro::utils::SeededRandom rnd(seed);
        testsupport::RulesRandomScope scope(rnd);
        for (size_t i = 0; i < file.levels.size(); ++i) {
            SCOPED_TRACE("level " + std::to_string(i + 1) + " seed " + std::to_string(seed));
            testsupport::ModelKit kit;
            testsupport::RecordingSoundManager sounds;
            zintaro::gameplay::board::Board board(&kit.fsm, &kit.bus, &sounds);
            kit.registry.addObject(&board);
            board.createLevel(file.levels[i].get());
            const auto& objects = kit.registry.objects();
            for (const auto& t : board.grid().tiles()) {
                const auto& p = t->properties();
                if (p.colorID >= 0) EXPECT_FALSE(file.levels[i]->colorsData().getColorName(p.colorID).empty());
                if (p.isBaddie) EXPECT_GE(p.strength, 1);
                if (dynamic_cast<tiles::DivisibleTile*>(t.get())) {
                    ++divisible;
                    EXPECT_NE(t->fsm(), nullptr);
                    EXPECT_TRUE(p.isMatchable());
                    EXPECT_TRUE(p.isMovable());
                    EXPECT_GE(p.colorID, 0);
                    EXPECT_NE(std::find(objects.begin(), objects.end(), t.get()), objects.end());
                }
            }
            EXPECT_GE(board.matchRecognizer().groupFinder().getAllMatchableTileGroups(&board.grid()).largestGroupSize, 2);
            kit.registry.removeObject(&board);
            board.dispose();
        }
    }
    EXPECT_GT(divisible, 0);  // the hardcore zone opens with them
}
