/*
 * Plays moves on small boards written as text and checks what they leave behind: hit timing,
 * score, meters, ice, black holes, goals, reshuffles and the end of the level. A typical test
 * builds a PlayRig, hooks its listeners, taps a tile, lets the ticks run to rest and reads
 * counters, sounds and the rig's event log. Listeners for a tap have to be in place before it,
 * because the tap itself already spends the move and sends events. Other tests call the score,
 * mixer, meter or ice code directly, without a tap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/BoardRig.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/collapse/CollapseMechanicsEvent.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/grid/GridEvent.h"
#include "zintaro/gameplay/board/goals/GoalEvent.h"
#include "zintaro/gameplay/board/moves/LevelCompleteReasons.h"
#include "zintaro/gameplay/board/powerups/PowerupType.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/tiles/BlackHoleState.h"
#include "zintaro/gameplay/board/tiles/BlackHoleTile.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"

using namespace zintaro::gameplay::board;
using testsupport::PlayRig;
using powerups::PowerupType;
using moves::LevelCompleteReasons;

namespace {
// A board adds its points to this one shared aggregator, while the table of score values below
// makes its own for each row.
score::ScoreAggregator& total() { return zintaro::game::settings::DataAccessor::instance().scoreAggregator(); }

// Writes one colour slot with weight 1. The threshold is used when a type is given: colour(0,
// "Col", 2) is a slot whose meter fills at two cleared tiles, and colour(2) is a slot with no
// meter. Callers pass 0 as the second argument of level and add these slots as extra text.
std::string colour(int slot, const std::string& type = "", int threshold = 0) {
    std::string s = "<Color_" + std::to_string(slot) + "><_nWeight>1</_nWeight>";
    if (!type.empty()) s += "<_nPowerupType>" + type + "</_nPowerupType><_nMeterThreshold>" + std::to_string(threshold) + "</_nMeterThreshold>";
    return s + "</Color_" + std::to_string(slot) + ">";
}
}  // namespace

TEST(TapResolution, GroupTappedAtOneEndIsHitOutwardAndTheWallOnceAtItsOwnDistance) {
    PlayRig rig(PlayRig::level("000X\n1212\n2121", 3, "<_nMovesAllowed>10</_nMovesAllowed>"));
    // Tiles announce their delay while the tap is being handled, so this map is complete before
    // the first tick. A list per cell reveals a tile that was hit twice.
    std::map<std::pair<int, int>, std::vector<double>> delays;
    for (const auto& t : rig.board->grid().tiles()) {
        tiles::Tile* tile = t.get();
        tile->addEventListener(tiles::TileEvent::DELAYED_DIRECT_DAMAGE_VISUAL_EFFECTS, [tile, &delays](platform::events::Event& e) {
            delays[{tile->col(), tile->row()}].push_back(e.data()["delay"].asNumber());
        });
    }
    rig.tap(0, 0);
    EXPECT_EQ(rig.sounds.count("TileClick"), 1);
    using Cell = std::pair<int, int>;
    // The delay grows by 0.06 seconds per cell of distance from the tapped tile, so the wall three
    // cells away gets 3 x 0.06 = 0.18.
    const std::map<Cell, std::vector<double>> expected{{{0, 0}, {0.0}}, {{1, 0}, {0.06}}, {{2, 0}, {0.12}}, {{3, 0}, {0.18}}};
    // The sizes are compared first because the lookups below would add an empty entry for a cell
    // that was never hit.
    ASSERT_EQ(delays.size(), expected.size());
    for (const auto& [cell, list] : expected) {
        ASSERT_EQ(delays[cell].size(), 1u) << cell.first << "," << cell.second;
        EXPECT_NEAR(delays[cell][0], list[0], 1e-12);
    }
    EXPECT_EQ(rig.board->movesCounter().movesLeft(), 9);
    // The hits land on the logic ticks: the tapped tile at the first, then as each delay runs down.
    std::map<std::pair<int, int>, int> landed;
    for (const auto& t : rig.board->grid().tiles()) {
        tiles::Tile* tile = t.get();
        // The position is copied now, since tiles move and are replaced while the board settles.
        // emplace keeps the first hit on a cell, and ticks + 1 names the tick in progress.
        const std::pair<int, int> where{tile->col(), tile->row()};
        tile->addEventListener(tiles::TileEvent::TAKE_DIRECT_DAMAGE,
                               [&landed, &rig, where](platform::events::Event&) { landed.emplace(where, rig.ticks + 1); });
    }
    rig.runToRest();
    // With ticks of 33 ms, 60 ms have passed at tick 2 (66), 120 ms at tick 4 (132) and 180 ms at
    // tick 6 (198).
    EXPECT_EQ(landed, (std::map<std::pair<int, int>, int>{{{0, 0}, 1}, {{1, 0}, 2}, {{2, 0}, 4}, {{3, 0}, 6}}));
    EXPECT_EQ(rig.at(3, 0)->properties().strength, 1);  // one strength per tap
    // 8 for the group of three and 10 for the wall, which scores for the hit although it is still
    // standing.
    EXPECT_DOUBLE_EQ(total().score(), 8 + 10);
}

// A refused tap still clicks, wiggles and sends the achievement message, but it spends no move and
// sets nothing moving, so the board is at rest without a tick.
TEST(TapResolution, LoneAndCagedTilesOnlyWiggle) {
    PlayRig rig(PlayRig::level("001\n122", 3, "<_nMovesAllowed>5</_nMovesAllowed><_gExtraPropertiesSpaces>@..\n...</_gExtraPropertiesSpaces>"));
    int wiggles = 0;
    for (const auto& t : rig.board->grid().tiles()) {
        t->addEventListener(tiles::TileEvent::ANIMATE_TO_SMALL_TO_ACTIVATE, [&](platform::events::Event&) { ++wiggles; });
    }
    int achievements = 0;
    rig.kit.bus.addSceneEventListener("achEventPowerupWasApplied", [&](platform::events::Event&) { ++achievements; }, "topic_achievements");
    const int before = rig.sounds.count("TileClick");
    rig.tap(0, 0);  // caged, inside a group of two
    rig.tap(2, 0);  // alone
    EXPECT_EQ(rig.sounds.count("TileClick"), before + 2);
    EXPECT_EQ(wiggles, 2);
    EXPECT_EQ(achievements, 2);
    EXPECT_EQ(rig.board->movesCounter().movesLeft(), 5);
    EXPECT_TRUE(rig.board->isMoveOver());
}

TEST(Scoring, ValuesByGroupSizePowerupBlastAndPartyBomb) {
    struct Row {
        std::function<void(score::ScoreAggregator&)> add;
        double gained;
    };
    // Group scores have stopped growing by size 23: 23, 30 and 40 all give 2000. The row with two
    // calls gets 10 x 101 = 1010 for the party bomb plus the 655 of a ten-entry blast.
    const std::vector<Row> rows{
        {[](auto& s) { s.addOriginalMatchScore(2); }, 4},
        {[](auto& s) { s.addOriginalMatchScore(5); }, 30},
        {[](auto& s) { s.addOriginalMatchScore(23); }, 2000},
        {[](auto& s) { s.addOriginalMatchScore(30); }, 2000},
        {[](auto& s) { s.addOriginalMatchScore(40); }, 2000},
        {[](auto& s) { s.addPowerupActivatedScore(10, 1); }, 655},   // a Bomb tile on a full board
        {[](auto& s) { s.addPowerupActivatedScore(16, 2); }, 1256},  // Col|Row on 8 x 8
        {[](auto& s) { s.addPartyBombScore(10), s.addPowerupActivatedScore(10, 1); }, 1665},
        {[](auto& s) { s.addPowerupActivatedScore(0, 0); }, 0},
        {[](auto& s) { s.addScoreForBaddieTile(); }, 50},
        {[](auto& s) { s.addScoreForDestructibleTile(); }, 10},
        {[](auto& s) { s.addScoreForUncagedTile(); }, 20},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        score::ScoreAggregator s;
        int changed = 0;
        s.addEventListener(events::GameEvent::SCORE_CHANGED, [&](platform::events::Event&) { ++changed; });
        rows[i].add(s);
        EXPECT_DOUBLE_EQ(s.score(), rows[i].gained) << "row " << i;
        // At least one and not exactly one: one row makes two calls, and the row that gains 0 must
        // still announce a change.
        EXPECT_GE(changed, 1);
    }
}

TEST(Scoring, BlastListsOnFullBoards) {
    struct Row {
        std::string layout;
        uint32_t bits;
        // Entries in the blast list, with the fired tile counted twice: the 3 x 3 board gives 9 +
        // 1 = 10, and a column and a row on 8 x 8 give 8 + 8 - 1 + 1 = 16.
        size_t list;
        double gained;
    };
    const std::string nine = "012\n120\n201";
    std::string eight;
    for (int r = 0; r < 8; ++r) eight += std::string(r ? "\n" : "") + (r % 2 ? "10101010" : "01010101");
    const std::vector<Row> rows{{nine, PowerupType::Bomb, 10, 655},
                                {eight, PowerupType::Col | PowerupType::Row, 16, 1256},
                                {nine, PowerupType::PartyBomb, 10, 1665}};
    for (const auto& row : rows) {
        PlayRig rig(PlayRig::level(row.layout, 3));
        tiles::Tile* t = rig.at(1, 1);
        t->setPowerupTypeBit(row.bits);
        // Asking for the result already books the score, so no tap or tick is needed before the
        // total is read.
        auto result = rig.board->matchRecognizer().getMatchResult(&rig.board->grid(), rig.board->grid().getGridSpaceAt(1, 1), false);
        EXPECT_EQ(result->matchedTiles.size(), row.list);
        EXPECT_EQ(result->matchedTiles.back(), t);
        EXPECT_TRUE(result->isPowerupEffected);
        EXPECT_DOUBLE_EQ(total().score(), row.gained);
    }
}

// Every row of the combination table, on a 7 x 7 board coloured (col + row) % 3, blasted from (3, 3).
TEST(PowerupCombination, AreaOfEveryTableRow) {
    constexpr uint32_t A = PowerupType::ActivateAdjacent, B = PowerupType::Bomb, C = PowerupType::Col, R = PowerupType::Row,
                       S = PowerupType::Slash, K = PowerupType::BackSlash, CC = PowerupType::ColorClear, P = PowerupType::PartyBomb;
    using In = std::function<bool(int dx, int dy, bool sameColour)>;
    // Each row of the table states its area as a test on the offset from the fired tile, dx to the
    // right and dy downwards. sq(1) is the 3 x 3 square and sq(2) the 5 x 5 one.
    auto sq = [](int n) { return [n](int dx, int dy) { return std::abs(dx) <= n && std::abs(dy) <= n; }; };
    auto plus = [](int dx, int dy) { return std::abs(dx) + std::abs(dy) <= 1; };
    struct Row {
        const char* name;
        uint32_t bits;
        In in;
        bool groups;
    };
    // ActivateAdjacent widens a blast when Bomb is in the mix too: Col with Bomb is three columns
    // wide, and five with both, while Col with ActivateAdjacent alone stays one column.
    const std::vector<Row> rows{
        {"Adjacent", A, [&](int dx, int dy, bool) { return plus(dx, dy); }, true},
        {"Bomb", B, [&](int dx, int dy, bool) { return sq(1)(dx, dy); }, false},
        {"Bomb Adjacent", B | A, [&](int dx, int dy, bool) { return sq(2)(dx, dy); }, true},
        {"Col", C, [](int dx, int, bool) { return dx == 0; }, false},
        {"Row", R, [](int, int dy, bool) { return dy == 0; }, false},
        {"Col Row", C | R, [](int dx, int dy, bool) { return dx == 0 || dy == 0; }, false},
        {"Col Bomb", C | B, [](int dx, int, bool) { return std::abs(dx) <= 1; }, false},
        {"Col Row Bomb", C | R | B, [](int dx, int dy, bool) { return std::abs(dx) <= 1 || std::abs(dy) <= 1; }, false},
        {"Col Adjacent", C | A, [](int dx, int, bool) { return dx == 0; }, true},
        {"Col Bomb Adjacent", C | B | A, [](int dx, int, bool) { return std::abs(dx) <= 2; }, true},
        {"Slash", S, [](int dx, int dy, bool) { return dx == -dy; }, false},
        {"Slash Bomb", S | B, [&](int dx, int dy, bool) { return std::abs(dx + dy) <= 1 || sq(1)(dx, dy); }, false},
        {"Slash BackSlash", S | K, [](int dx, int dy, bool) { return dx == dy || dx == -dy; }, false},
        {"ColorClear", CC, [](int, int, bool same) { return same; }, false},
        {"ColorClear Bomb", CC | B, [&](int dx, int dy, bool same) { return same || sq(1)(dx, dy); }, false},
        {"ColorClear Adjacent", CC | A, [&](int dx, int dy, bool same) { return same || plus(dx, dy); }, true},
        {"PartyBomb", P, [&](int dx, int dy, bool) { return sq(1)(dx, dy); }, false},
        {"all eight", 0xFFFFFFFFu,
         [](int dx, int dy, bool same) {
             // With every bit set, the lines and diagonals reach two cells to each side. The 5 x 5
             // square needs no term of its own, since it lies inside the column band.
             return same || std::abs(dx) <= 2 || std::abs(dy) <= 2 || std::abs(dx + dy) <= 2 || std::abs(dx - dy) <= 2;
         },
         true},
    };
    std::string layout;
    for (int r = 0; r < 7; ++r) {
        if (r) layout += "\n";
        for (int c = 0; c < 7; ++c) layout += char('0' + (c + r) % 3);
    }
    PlayRig rig(PlayRig::level(layout, 3));
    powerups::PowerupMixer mixer;
    for (const auto& row : rows) {
        tiles::Tile* fired = rig.at(3, 3);
        // The call replaces the whole mask, so a row inherits no bits from the one before. The
        // mixer works out an area and removes nothing, so one board serves the whole table.
        fired->setPowerupTypeBit(row.bits);
        auto result = mixer.getPowerupAffectedGroup(&rig.board->grid(), rig.board->grid().getGridSpaceAt(3, 3));
        std::set<tiles::Tile*> got(result->tilesResult.begin(), result->tilesResult.end());
        std::set<tiles::Tile*> want;
        for (int c = 0; c < 7; ++c) {
            for (int r = 0; r < 7; ++r) {
                const bool same = rig.at(c, r)->properties().colorID == rig.at(3, 3)->properties().colorID;
                if (row.in(c - 3, r - 3, same)) want.insert(rig.at(c, r));
            }
        }
        EXPECT_EQ(got, want) << row.name;
        EXPECT_EQ(result->tilesResult.size(), want.size() + 1) << row.name << ": each tile once, the fired one again at the end";
        EXPECT_EQ(result->tilesResult.back(), fired) << row.name;
        EXPECT_EQ(result->isAdjacentActivated, row.groups) << row.name;
    }
    rig.at(3, 3)->setPowerupTypeBit(0);
    EXPECT_TRUE(mixer.getPowerupAffectedGroup(&rig.board->grid(), rig.board->grid().getGridSpaceAt(3, 3))->tilesResult.empty());
    // A corner cuts every area at the border; a tile in two areas stands where the first put it.
    rig.at(0, 0)->setPowerupTypeBit(C | B);
    auto corner = mixer.getPowerupAffectedGroup(&rig.board->grid(), rig.board->grid().getGridSpaceAt(0, 0));
    // Bomb widens the blast to columns -1 to 1, and column -1 is off the board: 2 x 7 = 14 tiles,
    // plus the fired tile again at the end.
    EXPECT_EQ(corner->tilesResult.size(), 14u + 1);
    EXPECT_EQ(corner->tilesResult.front(), rig.at(1, 6));  // the column band, taken from its end
}

TEST(Meters, FillUnionOfFullColoursAndTheExemption) {
    PlayRig rig(PlayRig::level("0011\n2222", 0, colour(0, "Col", 2) + colour(1, "Row", 2) + colour(2)));
    auto& meters = rig.board->powerupManager();
    int filled = 0;
    meters.addEventListener(events::GameEvent::POWERUP_METER_FILLED, [&](platform::events::Event&) { ++filled; });
    tiles::Tile* zero = rig.at(0, 0);
    tiles::Tile* one = rig.at(2, 0);
    tiles::Tile* two = rig.at(0, 1);
    // The meters are fed directly and the board keeps its tiles, so one tile can stand for several
    // removals. Colours 0 and 1 reach their threshold of 2, and colour 2 has no meter to fill.
    for (tiles::Tile* t : {zero, zero, one, one, two}) meters.onTileRemoved(t);
    EXPECT_EQ(meters.numTilesOfColorIDCleared()[0], 2);
    EXPECT_FALSE(meters.isColorIDFilled(2));  // no meter
    meters.recalculateCombinedPowerupTypes();
    EXPECT_EQ(filled, 2);
    // Each full colour gets the union of the types of all full colours, so both carry Col and Row.
    // A colour without a full meter gets 0.
    EXPECT_EQ(meters.combinedPowerupTypeFor(0), PowerupType::Col | PowerupType::Row);
    EXPECT_EQ(meters.combinedPowerupTypeFor(1), PowerupType::Col | PowerupType::Row);
    EXPECT_EQ(meters.combinedPowerupTypeFor(2), 0u);
    meters.onTileRemoved(zero);  // above the threshold: stays full, no new event
    meters.recalculateCombinedPowerupTypes();
    EXPECT_EQ(filled, 2);
    zero->setPowerupTypeBit(PowerupType::Col | PowerupType::Row);
    // Firing a tile of colour 0 empties the meter of colour 0 alone, though the tile also carried
    // Row: colour 1 keeps its 2 and goes on to 3.
    meters.onPowerupActivated(zero);
    EXPECT_EQ(meters.numTilesOfColorIDCleared()[0], 0);
    meters.onTileRemoved(zero);  // exempt for the rest of the move
    meters.onTileRemoved(one);
    EXPECT_EQ(meters.numTilesOfColorIDCleared()[0], 0);
    EXPECT_EQ(meters.numTilesOfColorIDCleared()[1], 3);
    // This recalculation closes the pass: it drops the type of the emptied meter and lifts the
    // exemption of colour 0, which is why the next removal counts again.
    meters.recalculateCombinedPowerupTypes();
    EXPECT_EQ(meters.combinedPowerupTypeFor(0), 0u);
    EXPECT_EQ(meters.combinedPowerupTypeFor(1), PowerupType::Row);
    meters.onTileRemoved(zero);  // the exemption ended with the pass
    EXPECT_EQ(meters.numTilesOfColorIDCleared()[0], 1);
}

TEST(Meters, FullMeterTurnsItsTilesIntoPowerupsAndFiringCostsNoMove) {
    // The lone slot-0 tile at (2, 1) is not part of the tapped pair, so it is there to become a powerup.
    PlayRig rig(PlayRig::level("0011\n2101\n1212", 0, colour(0, "Col", 2) + colour(1) + colour(2) + "<_nMovesAllowed>9</_nMovesAllowed>"));
    // Three equal weights give each slot a third of the range, and 0.99 falls in the last third.
    // No new tile of slot 0 can then disturb the count below.
    rig.rnd.setAfter(0.99);  // new tiles take slot 2
    rig.tap(0, 0);
    rig.runToRest();
    EXPECT_EQ(rig.board->movesCounter().movesLeft(), 8);
    EXPECT_EQ(rig.sounds.count("PowerupMeterFilled"), 1);
    EXPECT_EQ(rig.count("fue.powerupBarFilled"), 1);
    // Every tile of slot 0 carries Col now; the new tiles are slot 2 and plain.
    int slotZero = 0;
    for (const auto& t : rig.board->grid().tiles()) {
        if (t->properties().colorID == 0) ++slotZero;
        EXPECT_EQ(t->powerupTypeBit(), t->properties().colorID == 0 ? PowerupType::Col : 0u);
    }
    ASSERT_EQ(slotZero, 1);
    ASSERT_NE(rig.at(2, 1), nullptr);
    ASSERT_EQ(rig.at(2, 1)->powerupTypeBit(), PowerupType::Col);
    rig.tap(2, 1);  // firing a powerup costs no move
    rig.runToRest();
    EXPECT_EQ(rig.board->movesCounter().movesLeft(), 8);
}

TEST(EndOfMove, PassRunsInItsFixedOrder) {
    // The seed at (4, 0) spreads from the second pass on; the first pass fills meter 0.
    PlayRig rig(PlayRig::level("0011I\n21212\n12121", 0, colour(0, "Col", 2) + colour(1) + colour(2) + "<_nMovesAllowed>9</_nMovesAllowed>"));
    rig.rnd.setAfter(0.99);
    std::vector<std::string>& log = rig.log;
    rig.board->boardStats().addEventListener(events::GameEvent::STATISTICS_UPDATED, [&](platform::events::Event&) { log.push_back("stats"); });
    rig.board->reshuffler().addEventListener(events::GameEvent::RESHUFFLE_STARTED, [&](platform::events::Event&) { log.push_back("reshuffle"); });
    rig.board->powerupManager().addEventListener(events::GameEvent::POWERUP_METER_FILLED, [&](platform::events::Event&) { log.push_back("meter"); });
    auto watch = [&](tiles::Tile* t) {
        const auto key = platform::events::ListenerKey::of(&log);
        t->addEventListener(tiles::TileEvent::POWERUP_BIT_CHANGED, key, [&](platform::events::Event&) { log.push_back("potential"); });
        t->addEventListener(tiles::TileEvent::ICED, key, [&](platform::events::Event&) { log.push_back("ice"); });
    };
    for (const auto& t : rig.board->grid().tiles()) watch(t.get());
    // Refill tiles did not exist when the loop above ran, so they are hooked up as they arrive.
    rig.board->grid().addEventListener(grid::GridEvent::ADDED_TILE, [&](platform::events::Event& e) { watch(e.data().as<tiles::Tile>()); });
    // Plays one move and returns its log with runs of the same entry folded, so three potential
    // entries in a row count as one. An entry that comes back after a different one is kept, which
    // makes a wrong order visible.
    auto pass = [&](int c, int r) {
        log.clear();
        rig.tap(c, r);
        rig.runToRest();
        std::vector<std::string> order;
        for (const auto& t : log) {
            if (order.empty() || order.back() != t) order.push_back(t);
        }
        return order;
    };
    // The rig itself logs the collapse step event, which closes the move. The list expected for
    // the first move holds no ice entry, because a level's first end of move never spreads.
    const std::string bus(collapse::CollapseMechanicsEvent::MOVEMENT_STEP_COMPLETED);
    // The board hears the meter first (it subscribed first), then the test.
    EXPECT_EQ(pass(0, 0), (std::vector<std::string>{"fue.moveExecuted", "stats", "fue.powerupBarFilled", "meter", "potential",
                                                    "fue.moveEnded", bus}));
    // Every draw answers 0.99: the only spreader, direction left, the tile at (3, 0).
    tiles::Tile* next = nullptr;
    const auto found = rig.board->matchRecognizer().groupFinder().getAllMatchableTileGroups(&rig.board->grid());
    for (const auto& g : *found.tileGroups) {
        // Firing a powerup is another kind of move, so the group must be plain. There is no break,
        // so the last fitting group is taken.
        if (g.size() >= 2 && !g.front()->isPowerup()) next = g.front();
    }
    ASSERT_NE(next, nullptr);
    const auto second = pass(next->col(), next->row());
    ASSERT_GE(second.size(), 4u);
    EXPECT_EQ(second[0], "fue.moveExecuted");
    EXPECT_EQ(second[1], "stats");
    EXPECT_EQ(second[2], "ice");
    EXPECT_EQ(second[second.size() - 2], "fue.moveEnded");
    EXPECT_EQ(second.back(), bus);
    EXPECT_FALSE(rig.board->movementIterationInfo().isPowerupEffected);
}

TEST(LevelEnd, WinTimingTitlePartyAndReport) {
    // The target of 4 is what a pair scores, so the first tap wins with two of the three moves
    // left. Those two become the two bombs of the final party.
    PlayRig rig(PlayRig::level("0011\n2121\n1212", 3, "<_nMovesAllowed>3</_nMovesAllowed><GoalCriteria><_nScore>4</_nScore></GoalCriteria>"));
    rig.rnd.setAfter(0.5);
    rig.tap(0, 0);
    rig.runToRest();
    ASSERT_TRUE(rig.board->isGameCompleted());
    EXPECT_EQ(*rig.board->gameoverReason(), LevelCompleteReasons::GAMEOVER_REASON_WIN);
    EXPECT_EQ(rig.board->boardStats().movesLeftOnLevelCompleted(), 2);
    EXPECT_EQ(rig.sounds.count("subgoalCompleted"), 1);
    rig.tap(2, 0);  // refused: the level is over
    EXPECT_EQ(rig.board->movesCounter().movesLeft(), 2);
    int waited = 0;
    while (rig.count("LEVELS_COMPLETED_ANIMATION_STARTED") == 0 && waited < 100) rig.tick(), ++waited;
    EXPECT_EQ(waited, 9);  // 300 ms: the tenth tick of 33 ms, counting the tick of the level end
    // The report waits for the party, and the party waits for the message that the title animation
    // is over, which the test has to send itself.
    EXPECT_EQ(rig.count("LEVEL_COMPLETED"), 0);
    const double before = total().score();
    rig.kit.bus.dispatchSceneEventWith(events::GameEvent::LEVELS_COMPLETED_ANIMATION_COMPLETED);
    EXPECT_EQ(rig.board->movesCounter().movesLeft(), 1);  // the first bomb at once
    EXPECT_EQ(rig.count("ADD_MOVES_ON_FIRE_EFFECT"), 1);
    int partyEnded = -1;
    // Events inside a tick see the ticks run before it: + 1 names the tick itself.
    rig.board->finalPartyController().addEventListener(events::GameEvent::LEVEL_COMPLETE_PARTY_ENDED,
                                                       [&](platform::events::Event&) { partyEnded = rig.ticks + 1; });
    const int start = rig.ticks;
    int reported = -1;
    rig.kit.bus.addSceneEventListener(events::GameEvent::LEVEL_COMPLETED, [&](platform::events::Event&) {
        if (reported < 0) reported = rig.ticks + 1;
    });
    while (reported < 0 && rig.ticks - start < 400) rig.tick();
    // 16 ticks are 528 ms, the first count past 500, and 13 ticks are 429 ms, the first past 400.
    EXPECT_EQ(partyEnded - start, 16 + 13);  // 500 ms after the first bomb, 400 ms after the second
    EXPECT_EQ(reported - partyEnded, 54);    // 1800 ms: the 55th tick, counting the one the party ended in
    EXPECT_EQ(rig.count("LEVEL_COMPLETED"), 1);
    EXPECT_GE(total().score() - before, 2 * 1010.0);  // two party bombs of at least ten hits... each 101 per entry
    rig.board->completeLevel();  // a second level end changes nothing
    rig.kit.bus.dispatchSceneEventWith(events::GameEvent::LEVELS_COMPLETED_ANIMATION_COMPLETED);
    rig.tick(100);
    EXPECT_EQ(rig.count("LEVEL_COMPLETED"), 1);
    EXPECT_EQ(rig.count("LEVELS_COMPLETED_ANIMATION_STARTED"), 1);
}

TEST(LevelEnd, LossThenExtraMovesContinueTheLevel) {
    PlayRig rig(PlayRig::level("0011\n2121\n1212", 3, "<_nMovesAllowed>1</_nMovesAllowed><GoalCriteria><_nScore>100000</_nScore></GoalCriteria>"));
    rig.rnd.setAfter(0.5);
    rig.tap(0, 0);
    rig.runToRest();
    ASSERT_TRUE(rig.board->isGameCompleted());
    EXPECT_EQ(*rig.board->gameoverReason(), LevelCompleteReasons::GAMEOVER_REASON_MOVES_EMPTY);
    rig.tick(10);
    EXPECT_EQ(rig.count("LEVEL_COMPLETED"), 1);
    EXPECT_EQ(rig.count("LEVELS_COMPLETED_ANIMATION_STARTED"), 0);
    rig.board->completeLevel();  // e.g. a late no-moves message: the level ends once
    rig.tick(20);
    EXPECT_EQ(rig.count("LEVEL_COMPLETED"), 1);
    // Extra moves reopen a lost level: the end is withdrawn, the move counter goes from 0 to 5 and
    // the purchase count rises by one. A second loss is then reported as a second end.
    rig.kit.bus.dispatchSceneEventWith(events::GameEvent::ADD_EXTRA_MOVES, platform::data::Value::map({{"moves", 5}}));
    EXPECT_FALSE(rig.board->isGameCompleted());
    EXPECT_EQ(rig.board->movesCounter().movesLeft(), 5);
    EXPECT_EQ(rig.board->numExtraMovesPurchases(), 1);
    EXPECT_EQ(rig.count("LEVEL_CONTINUE"), 1);
    EXPECT_TRUE(rig.board->movesCounter().isMovesCounterActive());
    // The level goes on and can be lost again, once more.
    for (int i = 0; i < 5 && !rig.board->isGameCompleted(); ++i) {
        const auto found = rig.board->matchRecognizer().groupFinder().getAllMatchableTileGroups(&rig.board->grid());
        for (const auto& g : *found.tileGroups) {
            if (g.size() >= 2) {
                // The click starts to change the board, so the loop over this search result is
                // left at once and the next round searches again.
                rig.board->onTileClicked(g.front());
                break;
            }
        }
        rig.runToRest();
    }
    rig.tick(10);
    EXPECT_EQ(rig.count("LEVEL_COMPLETED"), 2);
}

TEST(LevelEnd, NoMoveLimitIsNeverLostAndNoSubgoalNeverWon) {
    // A limit of -1 still counts down, from -1 to -2, but using moves up this way does not lose
    // the level. With no goal criteria there is nothing to win either.
    PlayRig rig(PlayRig::level("0011\n2121\n1212", 3, "<_nMovesAllowed>-1</_nMovesAllowed>"));
    rig.rnd.setAfter(0.5);
    rig.tap(0, 0);
    rig.runToRest();
    EXPECT_FALSE(rig.board->isGameCompleted());
    EXPECT_EQ(rig.board->movesCounter().movesLeft(), -2);
    EXPECT_EQ(rig.count("fue.levelStarted"), 1);
}

TEST(Goals, EachSubgoalKindCompletes) {
    struct Row {
        const char* kind;
        std::string layout;
        std::string extra;
        int col, row;
        // Bits put on the tapped tile before the tap; 0 leaves it as the layout made it. The gems
        // row fires a Bomb beside the gem, and the powerup row fires a Col.
        uint32_t bits;
    };
    // Each level is built so that one tap meets its goal. The cages row taps (1, 0), because the
    // caged tile at (0, 0) would refuse a tap of its own but is freed as part of the group.
    const std::vector<Row> rows{
        {"score", "001\n212\n121", "<GoalCriteria><_nScore>4</_nScore></GoalCriteria>", 0, 0, 0},
        {"baddies", "00b\n121\n212", "<GoalCriteria><_nDoClearBaddies>1</_nDoClearBaddies></GoalCriteria>", 0, 0, 0},
        {"cages", "001\n212\n121", "<GoalCriteria><_nDoClearCages>1</_nDoClearCages></GoalCriteria><_gExtraPropertiesSpaces>@..</_gExtraPropertiesSpaces>", 1, 0, 0},
        {"glass", "001\n212\n121", "<GoalCriteria><_nDoClearGlass>1</_nDoClearGlass></GoalCriteria><_gGlassSpaces>s..</_gGlassSpaces>", 1, 0, 0},
        {"immovable", "0a1\n212\n121", "<GoalCriteria><_nDoClearImmovableTiles>1</_nDoClearImmovableTiles></GoalCriteria>", 0, 0, 0},
        {"gems", "01g\n212\n121", "<GoalCriteria><_nDoClearMagicGems>1</_nDoClearMagicGems></GoalCriteria>", 1, 0, PowerupType::Bomb},
        {"powerup", "012\n201\n120", "<GoalCriteria><_nPowerupCombo_Col>1</_nPowerupCombo_Col></GoalCriteria>", 0, 0, PowerupType::Col},
    };
    for (const auto& row : rows) {
        PlayRig rig(PlayRig::level(row.layout, 3, "<_nMovesAllowed>5</_nMovesAllowed>" + row.extra));
        rig.rnd.setAfter(0.5);
        ASSERT_EQ(rig.board->goal()->subgoals().size(), 1u) << row.kind;
        EXPECT_EQ(rig.board->goal()->subgoals()[0]->type(), row.kind);
        EXPECT_FALSE(rig.board->goal()->isDone()) << row.kind;
        int done = 0;
        rig.board->goal()->addEventListener(goals::GoalEvent::SUBGOAL_DONE, [&](platform::events::Event& e) {
            ++done;
            EXPECT_NE(e.data()["subgoal"].as<goals::SubGoal>(), nullptr);
        });
        if (row.bits) rig.at(row.col, row.row)->setPowerupTypeBit(row.bits);
        rig.tap(row.col, row.row);
        rig.runToRest();
        EXPECT_EQ(done, 1) << row.kind;
        EXPECT_TRUE(rig.board->goal()->isDone()) << row.kind;
        EXPECT_EQ(rig.board->gameoverReason().value_or(""), LevelCompleteReasons::GAMEOVER_REASON_WIN) << row.kind;
        EXPECT_DOUBLE_EQ(rig.board->goal()->calculateCappedPercentWinProgress(), 100) << row.kind;
        EXPECT_EQ(rig.board->goal()->makeEndGamePayload().asMap().size(), 1u) << row.kind;  // "levelKey" alone
    }
}

// A black hole is never removed: the immovable count leaves it out, so the goal is met from the
// start and won at the end of the first move.
TEST(Goals, ImmovableGoalBesideABlackHoleCanBeMet) {
    PlayRig rig(PlayRig::level("00h\n121\n212", 3, "<_nMovesAllowed>5</_nMovesAllowed><GoalCriteria><_nDoClearImmovableTiles>1</_nDoClearImmovableTiles></GoalCriteria>"));
    rig.rnd.setAfter(0.5);
    EXPECT_EQ(rig.board->boardStats().numImmovableTiles(), 0);
    rig.tap(0, 0);
    rig.runToRest();
    EXPECT_EQ(rig.board->gameoverReason().value_or(""), LevelCompleteReasons::GAMEOVER_REASON_WIN);
    // The percentage is not a number when there was nothing to clear, so it cannot be read as
    // progress, although the goal itself counts as met.
    EXPECT_TRUE(std::isnan(rig.board->goal()->calculateCappedPercentWinProgress()));  // start count 0
}

TEST(Reshuffle, UpToItsLimitThenNoPossibleMoves) {
    // One coloured tile among walls can never find a partner, so no reshuffle helps and the level
    // ends while it is being created.
    PlayRig rig(PlayRig::level("0X\nXX", 1));
    // Built without a move: NO_POSSIBLE_MOVES first, then the eleven reshuffles.
    EXPECT_EQ(rig.count("NO_POSSIBLE_MOVES"), 1);
    EXPECT_EQ(rig.indexOf("NO_POSSIBLE_MOVES"), 0);
    EXPECT_EQ(rig.count("RESHUFFLE_STARTED"), 11);
    EXPECT_EQ(*rig.board->gameoverReason(), LevelCompleteReasons::GAMEOVER_REASON_NO_MATCHABLE_TILES);
}

TEST(Reshuffle, LeavesAPlayableBoardAloneAndRespectsFullMeters) {
    PlayRig group(PlayRig::level("00\n11", 2));
    EXPECT_EQ(group.count("RESHUFFLE_STARTED"), 0);
    PlayRig meter(PlayRig::level("01\n10", 0, colour(0, "Col", 1) + colour(1)));
    meter.log.clear();
    // Writes the count directly: colour 0 has a threshold of 1, so one cleared tile fills its
    // meter. A full meter is enough for the board to count as playable, so reshuffle leaves it
    // alone even without a group.
    meter.board->levelData()->powerupData().numTilesOfColorIDCleared()[0] = 1;
    meter.board->reshuffler().reshuffle();
    EXPECT_TRUE(meter.log.empty());
}

TEST(Reshuffle, SwapKeepsIceWithTheCells) {
    PlayRig rig(PlayRig::level("01\n10", 2, "<_gExtraPropertiesSpaces>i.\n..</_gExtraPropertiesSpaces>"));
    // The first reshuffle (at creation) swapped (0, 0) and others while no group existed.
    EXPECT_TRUE(rig.at(0, 0)->properties().isIced);
    int iced = 0;
    for (const auto& t : rig.board->grid().tiles()) iced += t->properties().isIced;
    EXPECT_EQ(iced, 1);
    // Ice belongs to the cell: a swap moves the tiles but leaves the flag at (0, 0). The
    // controller lists cells, not tiles, so a flag that travelled would no longer match this list.
    ASSERT_EQ(rig.board->iceController().infectiousIceGridSpaces().size(), 1u);
    EXPECT_EQ(rig.board->iceController().infectiousIceGridSpaces()[0], rig.board->grid().getGridSpaceAt(0, 0));
}

TEST(IceSpread, CadenceAndLimits) {
    PlayRig rig(PlayRig::level("I0\n01", 2));
    auto& ice = rig.board->iceController();
    ice.trySpreadIce();  // the level's first end of move never spreads
    EXPECT_FALSE(rig.at(1, 0)->properties().isIced);
    // One try takes two draws, the spreading cell first and then the direction. With a single seed
    // the first draw can pick nothing else.
    rig.rnd.push(0.0);   // the seed
    rig.rnd.push(0.3);   // right
    ice.trySpreadIce();
    EXPECT_TRUE(rig.at(1, 0)->properties().isIced);
    EXPECT_EQ(ice.infectiousIceGridSpaces().size(), 2u);
    EXPECT_EQ(rig.sounds.count("TileIced"), 1);
    ice.preventSpeadIce();  // ice broken during the move
    ice.trySpreadIce();
    EXPECT_FALSE(rig.at(0, 1)->properties().isIced);
    // Every draw fails (spreaders' open sides are iced or outside): 102 draws, nothing freezes.
    rig.at(0, 1)->properties().isCaged = true;
    // Caging the two bottom tiles closes every way out: the right of (0, 0) and the left of (1, 0)
    // are iced, both lower neighbours are caged, and the rest is off the board.
    rig.at(1, 1)->properties().isCaged = true;
    const size_t before = rig.rnd.draws();
    ice.trySpreadIce();
    // Each of the 102 tries costs two draws, 204 in all, and then the search gives up.
    EXPECT_EQ(rig.rnd.draws() - before, 2u * 102);
    EXPECT_EQ(ice.infectiousIceGridSpaces().size(), 2u);
}

TEST(IceSpread, NothingFreezesOnceTheLevelIsOver) {
    PlayRig rig(PlayRig::level("I0\n01", 2));
    auto& ice = rig.board->iceController();
    // Uses up the first end of move, which never spreads. Without it the call after completeLevel
    // would freeze nothing for that reason, and the test would prove nothing.
    ice.trySpreadIce();
    rig.board->completeLevel();
    ice.trySpreadIce();
    EXPECT_EQ(ice.infectiousIceGridSpaces().size(), 1u);
}

// A black hole whose steal is refilled steals every third move: the refill's pass advances it at
// once from stealing to hidden. A steal that only frees a cage sets nothing falling, so no further
// pass follows and that cycle lasts four moves. The hole's only run is the tile to its left in the
// bottom row, alone in its colour, so plain taps never clear it or move it.
TEST(BlackHoles, StealCadence) {
    struct Row {
        const char* name;
        std::string extra;
        // Numbers of the moves in which the hole steals. Gaps of three belong to the refilled
        // cycle; the gap from 2 to 6 follows the steal that just opened a cage.
        std::vector<int> steals;
    };
    const std::vector<Row> rows{{"refilled", "", {2, 5, 8}},
                                {"caged first", "<_gExtraPropertiesSpaces>.....\n.....\n.....\n.....\n.@...</_gExtraPropertiesSpaces>", {2, 6, 9}}};
    for (const auto& row : rows) {
        PlayRig rig(PlayRig::level("00000\n00000\n00000\n00#00\n01h#0", 2, row.extra));
        tiles::Tile* stolenFirst = rig.at(1, 4);
        std::vector<int> steals;
        // The listener captures this by reference and the loop below counts it up, so each entry
        // in steals is the move being played.
        int move = 0;
        rig.board->grid().getTileAt(2, 4)->addEventListener(tiles::TileEvent::TILE_STOLEN, [&](platform::events::Event& e) {
            steals.push_back(move);
            // The first steal takes the tile the level placed there, caged or not.
            if (steals.size() == 1) EXPECT_EQ(e.data().asList().at(0).as<tiles::Tile>(), stolenFirst) << row.name;
        });
        for (move = 1; move <= 9 && steals.size() < row.steals.size(); ++move) {
            rig.tap(0, 0);
            rig.runToRest();
        }
        EXPECT_EQ(steals, row.steals) << row.name;
    }
}

TEST(FinalParty, ABoardWithoutTilesEndsThePartyAtOnce) {
    // These cells hold no tiles, so there is no place for a bomb. The party ends inside the call
    // and the five moves stay unspent.
    PlayRig rig(PlayRig::level("##\n##", 1, "<_nMovesAllowed>5</_nMovesAllowed>"));
    ASSERT_TRUE(rig.board->grid().tiles().empty());
    int ended = 0;
    rig.board->finalPartyController().addEventListener(events::GameEvent::LEVEL_COMPLETE_PARTY_ENDED,
                                                       [&](platform::events::Event&) { ++ended; });
    rig.board->finalPartyController().startPostGameParty();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(rig.board->movesCounter().movesLeft(), 5);
}

TEST(Meters, HoverPreviewReachesTheMeterBar) {
    PlayRig rig(PlayRig::level("0011\n2222", 0, colour(0, "Col", 2) + colour(1) + colour(2)));
    std::vector<std::string> previews;
    rig.board->powerupManager().addEventListener(events::GameEvent::GROUP_HIGHLIGHED, [&](platform::events::Event& e) {
        previews.push_back(std::to_string(int(e.data()["color"].asNumber())) + ":" + std::to_string(int(e.data()["count"].asNumber())));
    });
    rig.board->onHoverOverTile(rig.at(0, 0));
    rig.board->onHoverOverTile(rig.at(0, 1));
    // Going from one group to another sends a clearing -1:0 between the two counts, so the bar
    // drops the old preview before it gets the new one.
    EXPECT_EQ(previews, (std::vector<std::string>{"0:2", "-1:0", "2:4"}));
}

TEST(BlackHoles, APowerupMoveDoesNotAdvanceTheCycle) {
    PlayRig rig(PlayRig::level("00000\n00000\n01h00\n00000\n00000", 2));
    auto* hole = static_cast<tiles::BlackHoleTile*>(rig.at(2, 2));
    // The first plain move brings the hole to INACTIVE_STATE. In the cadence test the steal
    // follows in the next plain move, so a powerup move that advanced the cycle would show here.
    rig.tap(0, 0);
    rig.runToRest();
    ASSERT_EQ(hole->currentState(), tiles::BlackHoleState::INACTIVE_STATE);
    rig.at(4, 4)->setPowerupTypeBit(PowerupType::Bomb);
    // The Bomb covers columns 3 and 4 and rows 3 and 4, so the blast does not reach the hole at
    // (2, 2).
    rig.tap(4, 4);
    rig.runToRest();
    EXPECT_TRUE(rig.count("fue.moveEnded") >= 2);
    EXPECT_EQ(hole->currentState(), tiles::BlackHoleState::INACTIVE_STATE);  // the bus event said powerup-effected
}

TEST(LevelEnd, BoardDisposedInsideItsOwnLevelReport) {
    PlayRig rig(PlayRig::level("0011\n2121\n1212", 3, "<_nMovesAllowed>1</_nMovesAllowed><GoalCriteria><_nScore>100000</_nScore></GoalCriteria>"));
    rig.rnd.setAfter(0.5);
    int reports = 0;
    rig.kit.bus.addSceneEventListener(events::GameEvent::LEVEL_COMPLETED, [&](platform::events::Event&) {
        ++reports;
        // The board is torn down while it is still sending this event, so whatever it runs after
        // the dispatch must cope with being disposed. The later ticks show that it does not report
        // again.
        rig.board->dispose();  // the gameplay state may leave at once
    });
    rig.tap(0, 0);
    rig.runToRest();
    rig.tick(20);
    EXPECT_EQ(reports, 1);
}
