#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ModelKit.h"
#include "support/RecordingSoundManager.h"
#include "support/ScriptedRandom.h"
#include "zintaro/game/settings/levels/LevelFile.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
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
