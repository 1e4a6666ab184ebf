#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/BoardRig.h"
#include "support/ModelKit.h"
#include "support/RecordingSoundManager.h"
#include "support/ScriptedRandom.h"
#include "zintaro/game/settings/levels/LevelFile.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/grid/GridEvent.h"
#include "zintaro/gameplay/board/powerups/PowerupManager.h"
#include "zintaro/gameplay/board/moves/MovesCounter.h"
#include "zintaro/gameplay/board/tiles/Tile.h"

using namespace zintaro::gameplay::board;
using zintaro::game::settings::levels::LevelFile;

namespace {
struct LevelRig {
    testsupport::ScriptedRandom rnd;  // answers 0.0 once its script is used up
    testsupport::RulesRandomScope scope{rnd};
    testsupport::ModelKit kit;
    testsupport::RecordingSoundManager sounds;
    LevelFile::Result file;
    std::unique_ptr<Board> board;
    std::vector<std::string> log;

    explicit LevelRig(const std::string& levelBody) {
        file = LevelFile::parse("<d><L><l>" + levelBody + "</l></L></d>", "level.xml");
        EXPECT_TRUE(file.ok()) << file.error;
        board = std::make_unique<Board>(&kit.fsm, &kit.bus, &sounds);
        for (auto type : {events::GameEvent::RESHUFFLE_STARTED, events::GameEvent::NO_POSSIBLE_MOVES,
                          events::GameEvent::LEVEL_CREATED}) {
            board->addEventListener(type, [this](platform::events::Event& e) { log.push_back(e.type()); });
        }
    }
    void create() { board->createLevel(file.levels[0].get()); }
    ~LevelRig() { board->dispose(); }
    tiles::Tile* at(int c, int r) { return board->grid().getTileAt(c, r); }
};
const std::string TWO = "<Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>";
}  // namespace

TEST(Reshuffle, BoardWithAGroupIsLeftAlone) {
    LevelRig rig(TWO + "<_gLayout>\n01\n01\n</_gLayout>");
    rig.create();
    EXPECT_EQ(rig.log, (std::vector<std::string>{"LEVEL_CREATED"}));
    EXPECT_EQ(rig.rnd.draws(), 5u);  // the display shuffle only
}

TEST(Reshuffle, FirstReshuffleThatMakesAGroupSendsOneEvent) {
    LevelRig rig(TWO + "<_gLayout>\n01\n10\n</_gLayout>");
    // Display shuffle (5), then partners for the tiles (0,0), (0,1), (1,0), (1,1) in list order:
    // (0,0) swaps with index 1 -> (0,1); the board is then 1 0 / 0 1 ... and so on.
    for (int i = 0; i < 5; ++i) rig.rnd.push(0.0);
    rig.rnd.push(0.3);  // (0,0) <-> list[1] = tile created second, at (0,1)
    rig.rnd.push(0.3);  // next tile in the walk: list[1], now at (0,0), swaps with itself
    rig.rnd.push(0.6);  // list[2] (at (1,0)) with itself
    rig.rnd.push(0.9);  // list[3] (at (1,1)) with itself
    rig.create();
    EXPECT_EQ(rig.log, (std::vector<std::string>{"RESHUFFLE_STARTED", "LEVEL_CREATED"}));
    EXPECT_EQ(rig.at(0, 0)->properties().colorID, 1);
    EXPECT_EQ(rig.at(0, 1)->properties().colorID, 0);
    EXPECT_EQ(rig.at(1, 0)->properties().colorID, 1);
    EXPECT_FALSE(rig.board->gameoverReason().has_value());
}

TEST(Reshuffle, BoardThatCanNeverHaveAGroupGivesUpAfterElevenReshuffles) {
    LevelRig rig(TWO + "<_gLayout>\nxxx\nx0x\nxxx\n</_gLayout>");
    rig.create();
    std::vector<std::string> expected{"NO_POSSIBLE_MOVES"};
    for (int i = 0; i < 11; ++i) expected.push_back("RESHUFFLE_STARTED");
    expected.push_back("LEVEL_CREATED");
    EXPECT_EQ(rig.log, expected);
    EXPECT_EQ(rig.board->gameoverReason().value_or(""), "GAMEOVER_REASON_NO_MATCHABLE_TILES");
}

TEST(Reshuffle, IceStaysWithItsCellAndCagesTravel) {
    LevelRig rig(TWO + "<_gLayout>\n01\n10\n</_gLayout><_gExtraPropertiesSpaces>\n@.\n.i\n</_gExtraPropertiesSpaces>");
    for (int i = 0; i < 5; ++i) rig.rnd.push(0.0);
    rig.rnd.push(0.9);  // (0,0), caged, swaps with list[3] at (1,1), iced
    rig.rnd.push(0.3);  // list[1] with itself
    rig.rnd.push(0.6);  // list[2] with itself
    rig.rnd.push(0.0);  // list[3], now at (0,0), with list[0], now at (1,1): back again
    rig.rnd.setAfter(0.3);
    rig.create();
    ASSERT_FALSE(rig.log.empty());
    // Whatever the swaps did, the ice is on the tile at (1, 1) and the spreaders are unchanged.
    EXPECT_TRUE(rig.at(1, 1)->properties().isIced);
    EXPECT_FALSE(rig.at(0, 0)->properties().isIced);
    const auto& spreaders = rig.board->iceController().infectiousIceGridSpaces();
    ASSERT_EQ(spreaders.size(), 1u);
    EXPECT_EQ(spreaders[0], rig.board->grid().getGridSpaceAt(1, 1));
    int caged = 0;
    for (const auto& t : rig.board->grid().tiles()) caged += t->properties().isCaged;
    EXPECT_EQ(caged, 1);
}

// 2 1 I / 0 0 # / ` 2 #, the tile at (0, 0) iced, the seed at (2, 0), the cell (0, 2) still empty
// as a level starts; recolouring (1, 1) leaves no group, so the reshuffle swaps. Its partner
// draws go through the tile list (0,0) (0,1) (1,0) (1,1) (1,2). Wherever the swaps put the tiles,
// the ice stays in the cell it was taken from and the spreaders are exactly the iced cells and
// the seed; a tile freed over the empty cell drops into it and nothing is pulled along.
TEST(Reshuffle, IceStaysInItsCellsAndTheSpreadersMatchThemWhenAFreedTileDrops) {
    using Cells = std::set<std::pair<int, int>>;
    struct Row {
        const char* name;
        std::string bottomRow;
        std::vector<double> draws;
        bool freedTileDrops;
    };
    const std::vector<Row> rows{
        {"a plain tile walks to the iced one over the empty cell", "`2#", {0.0, 0.0, 0.5, 0.7, 0.9}, true},
        {"the iced tile walks to the plain one over the empty cell", "`2#", {0.3, 0.3, 0.5, 0.7, 0.9}, true},
        {"the same swap with no empty cell below, reshuffled on", "12#", {0.0, 0.0, 0.5, 0.7, 0.9}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testsupport::PlayRig rig(testsupport::PlayRig::level("21I\n00#\n" + row.bottomRow, 4,
                                                             "<_gExtraPropertiesSpaces>i..\n...\n...</_gExtraPropertiesSpaces>"));
        Board& board = *rig.board;
        auto icedCells = [&] {
            Cells out;
            for (const auto& t : board.grid().tiles()) {
                if (t->properties().isIced) out.insert({t->col(), t->row()});
            }
            return out;
        };
        auto spreaders = [&] {
            Cells out;
            for (auto* cell : board.iceController().infectiousIceGridSpaces()) out.insert({cell->col(), cell->row()});
            return out;
        };
        EXPECT_EQ(rig.count("RESHUFFLE_STARTED"), 0);  // built with a group: no reshuffle yet
        const Cells iced{{0, 0}};
        const Cells listed{{0, 0}, {2, 0}};
        ASSERT_EQ(icedCells(), iced);
        ASSERT_EQ(spreaders(), listed);
        tiles::Tile* wasIced = rig.at(0, 0);
        rig.at(1, 1)->properties().colorID = 3;  // a slot no other tile has: no group is left
        int added = 0;
        board.grid().addEventListener(grid::GridEvent::ADDED_TILE, [&](platform::events::Event&) { ++added; });
        for (double d : row.draws) rig.rnd.push(d);
        board.reshuffler().reshuffle();
        EXPECT_GE(rig.count("RESHUFFLE_STARTED"), 1);
        EXPECT_EQ(icedCells(), iced);
        EXPECT_EQ(spreaders(), listed);
        EXPECT_EQ(added, 0);
        EXPECT_NO_THROW(board.grid().validate());
        for (const auto& t : board.grid().tiles()) EXPECT_EQ(board.grid().getTileAt(t->col(), t->row()), t.get());
        if (row.freedTileDrops) {
            EXPECT_EQ(rig.at(0, 1), nullptr);  // under the ice, which does not move
            EXPECT_EQ(rig.at(0, 2), wasIced);
            EXPECT_FALSE(wasIced->properties().isIced);
        }
    }
}

TEST(MovesAndMeters, CounterAndMetersAreSetUpWithTheLevel) {
    LevelRig rig("<Color_0><_nWeight>1</_nWeight><_nPowerupType>Col</_nPowerupType><_nMeterThreshold>3</_nMeterThreshold>"
                 "</Color_0><Color_1><_nWeight>1</_nWeight><_nPowerupType>Row</_nPowerupType><_nMeterThreshold>2"
                 "</_nMeterThreshold></Color_1><_nMovesAllowed>12</_nMovesAllowed><_gLayout>\n00\n11\n</_gLayout>");
    rig.create();
    auto& moves = rig.board->movesCounter();
    EXPECT_TRUE(moves.isMovesCounterActive());
    EXPECT_EQ(moves.movesLeft(), 12);
    moves.makeMove();
    EXPECT_EQ(moves.movesLeft(), 11);
    EXPECT_EQ(moves.numMovesMade(), 1);
    auto& meters = rig.board->powerupManager();
    EXPECT_FALSE(meters.isColorIDFilled(0));
    int filled = 0;
    meters.addEventListener(events::GameEvent::POWERUP_METER_FILLED, [&](platform::events::Event&) { ++filled; });
    for (int i = 0; i < 3; ++i) meters.onTileRemoved(rig.at(0, 0));
    for (int i = 0; i < 2; ++i) meters.onTileRemoved(rig.at(0, 1));
    meters.recalculateCombinedPowerupTypes();
    EXPECT_EQ(filled, 2);
    EXPECT_EQ(meters.combinedPowerupTypes()[0], 12u);
    EXPECT_EQ(meters.combinedPowerupTypes()[1], 12u);
    rig.at(0, 0)->makeIntoPotentialPowerup(12);
    meters.onPowerupActivated(rig.at(0, 0));  // empties colour 0 and exempts it for the move
    meters.onTileRemoved(rig.at(1, 0));
    EXPECT_EQ(meters.numTilesOfColorIDCleared()[0], 0);
    meters.recalculateCombinedPowerupTypes();
    EXPECT_EQ(filled, 2);  // colour 1 was full before: no second event
    EXPECT_EQ(meters.combinedPowerupTypes()[0], 0u);
    EXPECT_EQ(meters.combinedPowerupTypes()[1], 8u);
    // The next level start empties the meters again.
    rig.file.levels[0]->resetTempParams();
    EXPECT_FALSE(meters.isColorIDFilled(1));
}

TEST(MovesAndMeters, NoLimitMeansAnInactiveCounter) {
    LevelRig rig(TWO + "<_nMovesAllowed>-1</_nMovesAllowed><_gLayout>\n00\n11\n</_gLayout>");
    rig.create();
    EXPECT_FALSE(rig.board->movesCounter().isMovesCounterActive());
    rig.board->movesCounter().makeMove();
    EXPECT_EQ(rig.board->movesCounter().movesLeft(), -2);
}
