// The board is at rest only when every tile has landed and nothing of the move
// is still due, and it never rests with moves left, no move and no end: also
// not after a black hole's steal, which comes after the move's playability check.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/BoardRig.h"
#include "zintaro/gameplay/board/moves/LevelCompleteReasons.h"
#include "zintaro/gameplay/board/tiles/BlackHoleState.h"
#include "zintaro/gameplay/board/tiles/BlackHoleTile.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"

using namespace zintaro::gameplay::board;
using moves::LevelCompleteReasons;
using testsupport::hasMove;
using testsupport::PlayRig;

namespace {
const std::string TEN_MOVES = "<_nMovesAllowed>10</_nMovesAllowed>";

tiles::BlackHoleTile* holeOf(Board& b) {
    for (const auto& t : b.grid().tiles()) {
        if (auto* hole = dynamic_cast<tiles::BlackHoleTile*>(t.get())) return hole;
    }
    return nullptr;
}

bool anyTileQueued(Board& b) {
    for (const auto& t : b.grid().tiles()) {
        if (t->isQueuedToTakeDamage()) return true;
    }
    return false;
}
}  // namespace

// The hole starts in its warning state, so the pass of the one move steals. Rule draws after the
// tap: the spawns' colours in the order their cells empty, then the hole's pick among its runs
// (left, right, up, down), then the reshuffles' partner draws (`after`).
TEST(StealAfterTheCheck, TheBoardChecksAgainAndNeverRestsWithoutAMove) {
    struct Row {
        const char* name;
        std::string layout;
        std::vector<double> draws;
        int tapCol, tapRow;
        int passes;      // end-of-move passes of the move: 2 when the steal's cell is refilled
        double after;    // reshuffle partner draws
        bool givesUp;    // no reshuffle can make a move: the level ends for want of one
    };
    const std::vector<Row> rows{
        // 2 h 3 / 1 0 2 / 1 0 3: the pair below the hole is the last group once column 0 is refilled.
        {"one of the last pair, straight below the hole", "2h3\n102\n103", {0.9, 0.3, 0.9}, 0, 2, 1, 0.0, true},
        {"the whole last pair beside the hole, under walls", "ZZZ3\n00H2\n1212", {0.3, 0.1, 0.0}, 3, 2, 1, 0.0, true},
        {"one of the last pair, under a wall beside the hole", "ZZ33\n0hZ2\n0213", {0.1, 0.3, 0.1}, 2, 0, 1, 0.0, true},
        {"one of the last pair, under a wall, reshuffled into a move", "ZZ33\n0hZ2\n0213", {0.1, 0.3, 0.1}, 2, 0, 1, 0.55, false},
        {"one of the last pair in the top row, refilled by a new tile", "0h23\n0311\n2132", {0.3, 0.1, 0.1, 0.6}, 3, 1, 2, 0.0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayRig rig(PlayRig::level(row.layout, 4, TEN_MOVES));
        Board& board = *rig.board;
        tiles::BlackHoleTile* hole = holeOf(board);
        ASSERT_NE(hole, nullptr);
        hole->onMoveCompleted(&board.grid());  // the previous move's pass: the warning
        ASSERT_EQ(hole->currentState(), tiles::BlackHoleState::INACTIVE_STATE);
        ASSERT_TRUE(hasMove(board));
        for (double d : row.draws) rig.rnd.push(d);
        rig.rnd.setAfter(row.after);
        int stolen = 0;
        hole->addEventListener(tiles::TileEvent::TILE_STOLEN, [&](platform::events::Event&) { ++stolen; });
        rig.log.clear();
        rig.tap(row.tapCol, row.tapRow);
        rig.runToRest();
        EXPECT_EQ(stolen, 1);
        EXPECT_EQ(rig.count("CollapseMechanicsEvent.movementStepCompleted"), row.passes);
        EXPECT_EQ(board.movesCounter().movesLeft(), 9);
        EXPECT_GE(rig.count("RESHUFFLE_STARTED"), 1);
        if (row.givesUp) {
            EXPECT_EQ(rig.count("NO_POSSIBLE_MOVES"), 1);
            EXPECT_EQ(board.gameoverReason().value_or(""), LevelCompleteReasons::GAMEOVER_REASON_NO_MATCHABLE_TILES);
        } else {
            EXPECT_EQ(rig.count("NO_POSSIBLE_MOVES"), 0);
            EXPECT_TRUE(hasMove(board));
        }
    }
}

// Each row brings the board into a state where a tile still moves, a hit is still pending or a
// check is still due, between two ticks, where the game panel's touch may arrive. The tap there is
// refused as during a move; once the board has come to rest, the same tap goes ahead.
TEST(AtRest, ATapBeforeEverythingHasLandedIsRefusedThenAcceptedAtRest) {
    struct Row {
        const char* name;
        std::string layout;
        std::function<void(PlayRig&)> busy;
        int tapCol, tapRow;
    };
    // One move, ticked only until the hole (in its warning state) has stolen.
    auto stealThenStop = [](int col, int row, std::vector<double> draws) {
        return [col, row, draws](PlayRig& rig) {
            tiles::BlackHoleTile* hole = holeOf(*rig.board);
            hole->onMoveCompleted(&rig.board->grid());
            for (double d : draws) rig.rnd.push(d);
            bool stolen = false;
            hole->addEventListener(tiles::TileEvent::TILE_STOLEN, [&](platform::events::Event&) { stolen = true; });
            rig.tap(col, row);
            for (int i = 0; i < 200 && !stolen; ++i) rig.tick();
            ASSERT_TRUE(stolen);
            hole->removeEventListeners(tiles::TileEvent::TILE_STOLEN);
        };
    };
    const std::vector<Row> rows{
        {"a second tap before the first tap's hits land", "00\n11\n22\n33", [](PlayRig& rig) { rig.tap(0, 0); }, 0, 3},
        {"a new tile falling into an emptied top cell", "`1\n01\n22\n33",
         [](PlayRig& rig) { rig.board->collapseMechanics().onTileRemoved(0, 0); }, 0, 2},
        // 0 h 2 3 / 1 3 2 3 / 1 0 0 1: the move clears column 3; the hole in the top row then takes
        // its left neighbour, which a new tile replaces, or the tile below it, which nothing replaces.
        {"the new tile that refills a stolen top-row tile", "0h23\n1323\n1001", stealThenStop(3, 1, {0.1, 0.9, 0.0}), 0, 1},
        {"the check still due after a steal that set nothing falling", "0h23\n1323\n1001", stealThenStop(3, 1, {0.1, 0.9, 0.9}), 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayRig rig(PlayRig::level(row.layout, 4, TEN_MOVES));
        Board& board = *rig.board;
        rig.runToRest();
        row.busy(rig);
        const int movesBefore = board.movesCounter().movesLeft();
        ASSERT_NE(rig.at(row.tapCol, row.tapRow), nullptr);
        const bool queuedBefore = rig.at(row.tapCol, row.tapRow)->isQueuedToTakeDamage();
        EXPECT_FALSE(board.isMoveOver());
        rig.tap(row.tapCol, row.tapRow);
        EXPECT_EQ(board.movesCounter().movesLeft(), movesBefore);
        EXPECT_EQ(rig.at(row.tapCol, row.tapRow)->isQueuedToTakeDamage(), queuedBefore);
        rig.runToRest();
        ASSERT_TRUE(board.isMoveOver());
        ASSERT_FALSE(anyTileQueued(board));
        const int atRest = board.movesCounter().movesLeft();
        rig.tap(row.tapCol, row.tapRow);
        EXPECT_EQ(board.movesCounter().movesLeft(), atRest - 1);
    }
}
