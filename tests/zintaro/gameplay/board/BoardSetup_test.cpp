/*
 * Builds boards from level files and checks what creation, replacement, damage and disposal leave
 * behind. Each test first installs scripted random numbers, then loads its levels, sets up a
 * BoardRig and calls createLevel(); the board's cells are compared as short texts and its events
 * as an ordered log. Ticks of the rig's kit move time forward, and weak pointers show when a tile
 * is really freed. The order of the locals matters: the level file is declared before the rig, so
 * the level parameters, handed over as raw pointers, outlive the board.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ModelKit.h"
#include "support/RecordingEffectsManager.h"
#include "support/RecordingFueController.h"
#include "support/RecordingSoundManager.h"
#include "support/ScriptedRandom.h"
#include "zintaro/game/settings/EventBusConstants.h"
#include "zintaro/game/settings/levels/LevelFile.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/collapse/CollapseMechanicsEvent.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/grid/BaseCellEnviroment.h"
#include "zintaro/gameplay/board/grid/GridEvent.h"
#include "zintaro/gameplay/board/tiles/BlackHoleTile.h"
#include "zintaro/gameplay/board/tiles/GlassSpace.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/tiles/TileEvent.h"

using namespace zintaro::gameplay::board;
using zintaro::game::settings::levels::LevelFile;
using zintaro::game::settings::levels::LevelParams;
using platform::data::Value;

namespace {
// The returned result owns the levels, so callers keep it as long as a board uses them. A load
// error is reported with EXPECT because gtest's ASSERT macros cannot be used in a function that
// returns a value.
LevelFile::Result fixture(const std::string& name) {
    auto r = LevelFile::load(std::string(ZINTARO_TESTS_DIR) + "/zintaro/fixtures/" + name);
    EXPECT_TRUE(r.ok()) << r.error;
    return r;
}

// A board on the real frame services, registered first in the update registry,
// with its creation events recorded as "type@col,row".
struct BoardRig {
    // Declaration order matters here: the board is given pointers to the kit's services and to the
    // sounds, and fue writes into log, so the board has to be destroyed first and log has to exist
    // before fue.
    testsupport::ModelKit kit;
    testsupport::RecordingSoundManager sounds;
    std::vector<std::string> log;
    testsupport::FueControllerScope fue{&log};
    std::unique_ptr<Board> board;

    BoardRig() {
        board = std::make_unique<Board>(&kit.fsm, &kit.bus, &sounds);
        kit.registry.addObject(board.get());
        // The event data is tried as each of the three kinds that carry a position. When none
        // fits, col stays -1 and only the type is logged, as in "LEVEL_CREATED" against
        // "GridEvent.ADDED_TILE@0,1".
        auto record = [this](platform::events::Event& e) {
            int col = -1, row = -1;
            if (auto* t = e.data().as<tiles::Tile>()) col = t->col(), row = t->row();
            if (auto* h = e.data().as<tiles::BaseHangTile>()) col = h->col(), row = h->row();
            if (auto* v = e.data().as<grid::BaseCellEnviroment>()) col = v->col(), row = v->row();
            log.push_back(e.type() + (col >= 0 ? "@" + std::to_string(col) + "," + std::to_string(row) : ""));
        };
        for (auto type : {grid::GridEvent::ADDED_TILE, grid::GridEvent::ADDED_HANG_TILE, grid::GridEvent::ADDED_CELL_ENVIROMENT,
                          grid::GridEvent::REMOVED_TILE}) {
            board->grid().addEventListener(type, record);
        }
        for (auto type : {events::GameEvent::LEVEL_CREATED, events::GameEvent::SHOW_GOAL}) board->addEventListener(type, record);
    }
    ~BoardRig() {
        // The board leaves the registry before it is disposed and freed, so the registry is not
        // left with a pointer to it. The destructor uses the board without a null check, so a test
        // that frees the board must put another one in its place.
        kit.registry.removeObject(board.get());
        board->dispose();
    }
    void tick(int n = 1) { kit.tick(n); }
};

// Short text of a cell: kind and colour or strength, then flags.
std::string describe(Board& b, int c, int r) {
    // "?" is a cell outside the grid, "-" an empty playable cell and "#" an unplayable one. An
    // enviroment is reported before the tile is looked at, so a cell with both would read "I".
    grid::GridCell* cell = b.grid().getGridSpaceAt(c, r);
    if (!cell) return "?";
    if (cell->enviroment()) return "I";
    if (!cell->tile) return cell->isPlayableSpace ? "-" : "#";
    tiles::Tile* t = cell->tile;
    const auto& p = t->properties();
    std::string s;
    // The first matching kind wins, so the order of these tests is part of the result: a black
    // hole reads "H" whatever its other properties say, and only what matches nothing else is a
    // regular "R" with its colour. "R0s2v" is thus colour 0, size 2, vertical.
    if (dynamic_cast<tiles::BlackHoleTile*>(t)) s = "H" + std::to_string(p.strength);
    else if (p.isMagicGem) s = "G" + std::to_string(p.strength);
    else if (p.isBaddie) s = "M" + std::to_string(p.strength);
    else if (p.isDestructible) s = "W" + std::to_string(p.strength);
    else s = "R" + std::to_string(p.colorID);
    if (p.isCaged) s += "c";
    if (p.isIced) s += "i";
    // An iced tile is left out because it already has its "i"; "a" is for a tile that cannot move
    // for some other reason.
    if (!p.isDestructible && !p.isMovable() && !p.isIced && !dynamic_cast<tiles::BlackHoleTile*>(t)) s += "a";
    if (p.size == 2) s += "s2";
    if (p.isVertical) s += "v";
    return s;
}
std::vector<std::string> rowsOf(Board& b) {
    std::vector<std::string> out;
    // Lines run along the rows so that the expected texts look like the layout, although the
    // arguments elsewhere are column first.
    const int cols = b.grid().properties().cols, rows = b.grid().properties().rows;
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < cols; ++c) line += (c ? " " : "") + describe(b, c, r);
        out.push_back(line);
    }
    return out;
}
}  // namespace

TEST(LevelConstruction, EveryLayoutCharacter) {
    // The script is empty, so the draws fall back to 0.0 and the result is repeatable. The scope
    // has to be active before createLevel(), which is where the draws are made.
    testsupport::ScriptedRandom rnd({}, 0.0);
    testsupport::RulesRandomScope scope(rnd);
    auto file = fixture("construction.xml");
    BoardRig rig;
    rig.board->createLevel(file.levels[0].get());
    EXPECT_EQ(rig.board->grid().properties().cols, 7);
    EXPECT_EQ(rig.board->grid().properties().rows, 7);
    EXPECT_EQ(rig.board->grid().properties().tileDiameter, 64);
    EXPECT_EQ(rowsOf(*rig.board), (std::vector<std::string>{
                                      "# - - - I W1 W3",
                                      "W2 W4 W5 W6 M1 M2 M3",
                                      "G1 G2 H1 H2 R0 R1 R2",
                                      "R3 R4 R0 R0 R0 R0 R0a",
                                      "R0c R0i R0v R2s2 R2 R0s2v R0",
                                      "R0s2 # R0s2v R0 R0 R0 R0",
                                      "R0 R0 R0 R0 R0 R0 R0",
                                  }));
    // Five draws shuffle the display colours, then 24 draws by weight (three for the ",").
    EXPECT_EQ(rnd.draws(), 29u);
    // The two spreaders are the seed, "I" in column 4 of row 0, and the iced tile, "R0i" in column
    // 1 of row 4.
    const auto& spreaders = rig.board->iceController().infectiousIceGridSpaces();
    ASSERT_EQ(spreaders.size(), 2u);
    EXPECT_EQ(spreaders[0], rig.board->grid().getGridSpaceAt(4, 0));
    EXPECT_EQ(spreaders[1], rig.board->grid().getGridSpaceAt(1, 4));
    // The seed's cell exists but is not playable, so the plain lookup finds it and the playable
    // lookup returns null.
    EXPECT_FALSE(rig.board->grid().getGridSpaceAt(4, 0)->isPlayableSpace);
    EXPECT_EQ(rig.board->grid().getPlayableGridSpaceAt(4, 0), nullptr);
    // Obstacles are created before regular tiles, each pass column by column.
    std::vector<std::string> added;
    // rfind() with position 0 can only match at the start, which makes it a prefix test; it keeps
    // tiles, hang tiles and enviroments and drops the other events.
    for (const auto& l : rig.log) {
        if (l.rfind("GridEvent.ADDED", 0) == 0) added.push_back(l);
    }
    ASSERT_GE(added.size(), 15u);
    EXPECT_EQ(std::vector<std::string>(added.begin(), added.begin() + 5),
              (std::vector<std::string>{"GridEvent.ADDED_TILE@0,1", "GridEvent.ADDED_TILE@0,2", "GridEvent.ADDED_TILE@1,1",
                                        "GridEvent.ADDED_TILE@1,2", "GridEvent.ADDED_TILE@2,1"}));
    // Columns 0 to 3 hold two obstacles each, in rows 1 and 2, and take indexes 0 to 7. The seed
    // follows at 8 and M1 at 9, then columns 5 and 6 add two each up to 13, which leaves index 14
    // for the first regular tile.
    EXPECT_EQ(added[8], "GridEvent.ADDED_CELL_ENVIROMENT@4,0");  // the seed comes in column 4 of the same pass
    EXPECT_EQ(added[14], "GridEvent.ADDED_TILE@0,3");  // the first regular tile
    // A level with a subgoal ends its creation by showing the goal; the levels without one end
    // with "fue.levelStarted" instead.
    EXPECT_EQ(rig.log.back(), "showGoal");
    EXPECT_EQ(rig.log[rig.log.size() - 2], "LEVEL_CREATED");
    // The grid's tile list is in creation order.
    EXPECT_EQ(rig.board->grid().tiles().front().get(), rig.board->grid().getTileAt(0, 1));
}

TEST(LevelConstruction, GlassMarksAndSpecificTiles) {
    testsupport::ScriptedRandom rnd({}, 0.0);
    testsupport::RulesRandomScope scope(rnd);
    auto file = fixture("construction.xml");
    BoardRig rig;
    rig.board->createLevel(file.levels[1].get());
    EXPECT_EQ(rowsOf(*rig.board), (std::vector<std::string>{
                                      "M1c W1c R0s2v R0",
                                      "R0 R0i R0 R0c",
                                      "R1 R1 R1 R0",
                                  }));
    auto& hang = rig.board->grid().hangObjects();
    ASSERT_EQ(hang.size(), 8u);  // two glass rows of four cells
    std::vector<int> strengths;
    for (const auto& h : hang) strengths.push_back(static_cast<tiles::GlassSpace*>(h.get())->strength());
    EXPECT_EQ(strengths, (std::vector<int>{1, 2, 2, 0, 0, 0, 1, 0}));  // column by column
    // With two glass rows the index is column * 2 + row, so (1, 1) is entry 3. Its strength is 0,
    // yet the cell still has a hang tile, unlike row 2, where there is no glass at all.
    EXPECT_EQ(rig.board->grid().getGridSpaceAt(1, 1)->hangTile, hang[3].get());
    EXPECT_EQ(rig.board->grid().getGridSpaceAt(0, 2)->hangTile, nullptr);
    // Glass comes before the tiles in the creation order, so it opens the log.
    EXPECT_EQ(rig.log.front(), "GridEvent.ADDED_HANG_TILE@0,0");
    // The divisible tile is a full tile: registered, listened to, on its cell.
    tiles::Tile* divisible = rig.board->grid().getTileAt(2, 0);
    EXPECT_NE(divisible->fsm(), nullptr);
    EXPECT_TRUE(divisible->properties().isMatchable());
    EXPECT_TRUE(divisible->properties().isMovable());
    const auto& objects = rig.kit.registry.objects();
    EXPECT_NE(std::find(objects.begin(), objects.end(), divisible), objects.end());
    // Marks: "i" is iced without animation and with no sound call other than the iced sound.
    EXPECT_EQ(rig.sounds.count("TileIced"), 1);
    EXPECT_DOUBLE_EQ(rig.sounds.calls[0].volume, 0.4);
    EXPECT_EQ(rig.board->iceController().infectiousIceGridSpaces().size(), 1u);
    EXPECT_EQ(rig.log.back(), "fue.levelStarted");  // no subgoal
}

TEST(LevelConstruction, FixedDisplayColoursAndNoGoal) {
    testsupport::ScriptedRandom rnd({}, 0.0);
    testsupport::RulesRandomScope scope(rnd);
    auto file = fixture("construction.xml");
    BoardRig rig;
    rig.board->createLevel(file.levels[2].get());
    EXPECT_EQ(rnd.draws(), 0u);  // fixed colours, every slot given
    EXPECT_EQ(file.levels[2]->colorsData().getColorName(0), "purple");
    EXPECT_EQ(rig.board->grid().properties().tileDiameter, 224);
    EXPECT_FALSE(rig.board->goalHasSubgoals());
    // Only the last two entries are compared, since the tiles' creation events come before them.
    EXPECT_EQ(std::vector<std::string>(rig.log.end() - 2, rig.log.end()),
              (std::vector<std::string>{"LEVEL_CREATED", "fue.levelStarted"}));
    // The level-start group search has run: ids follow the scan order.
    EXPECT_EQ(rig.board->grid().getTileAt(0, 0)->properties().groupID, 0);
    EXPECT_EQ(rig.board->grid().getTileAt(2, 0)->properties().groupID, 1);
}

TEST(BoardPlacement, ReplacingATileDestroysTheOldOneSilently) {
    testsupport::ScriptedRandom rnd({}, 0.0);
    testsupport::RulesRandomScope scope(rnd);
    auto file = fixture("construction.xml");
    BoardRig rig;
    rig.board->createLevel(file.levels[2].get());
    tiles::Tile* old = rig.board->grid().getTileAt(1, 1);
    std::weak_ptr<tiles::Tile> oldWeak = old->weakTile();
    // The old tile leaves the list as the new one enters it, so the count must not change.
    const size_t before = rig.board->grid().tiles().size();
    rig.log.clear();
    tiles::Tile* fresh = rig.board->addRegularTile(1, 1, 0);
    EXPECT_EQ(rig.board->grid().getTileAt(1, 1), fresh);
    EXPECT_EQ(rig.board->grid().tiles().size(), before);
    // Reading through the old pointer is valid only because the removed tile is kept until the
    // next tick; after rig.tick() it must not be used.
    EXPECT_TRUE(old->destroyed());
    EXPECT_EQ(rig.log, (std::vector<std::string>{"GridEvent.REMOVED_TILE@1,1", "GridEvent.ADDED_TILE@1,1"}));
    EXPECT_FALSE(oldWeak.expired());  // freed only after the next tick
    rig.tick();
    EXPECT_TRUE(oldWeak.expired());
}

TEST(BoardPlacement, CageAndIceOnlyWhereAllowed) {
    testsupport::ScriptedRandom rnd({}, 0.0);
    testsupport::RulesRandomScope scope(rnd);
    auto file = fixture("construction.xml");
    BoardRig rig;
    rig.board->createLevel(file.levels[0].get());
    // Drops the calls recorded during creation, so that the emptiness check below covers just the
    // three refused attempts.
    rig.sounds.calls.clear();
    rig.board->iceTileAt(1, 0);  // empty cell
    rig.board->iceTileAt(0, 2);  // a gem refuses ice
    rig.board->iceTileAt(1, 4);  // already iced
    EXPECT_TRUE(rig.sounds.calls.empty());
    rig.board->iceTileAt(6, 6);
    EXPECT_EQ(rig.sounds.count("TileIced"), 1);
    rig.board->cageTileAt(2, 2);  // a black hole refuses cages
    EXPECT_FALSE(rig.board->grid().getTileAt(2, 2)->properties().isCaged);
    rig.board->cageTileAt(6, 5);
    EXPECT_TRUE(rig.board->grid().getTileAt(6, 5)->properties().isCaged);
}

TEST(BoardOwnership, TileDisposedInsideItsOwnDamageEventIsFreedAfterTheTick) {
    testsupport::ScriptedRandom rnd({}, 0.0);
    testsupport::RulesRandomScope scope(rnd);
    testsupport::RecordingEffectsManager effects;
    // The recording manager has to be in place before the board ticks, as the last check reads the
    // updates it received.
    testsupport::EffectsManagerScope effectsScope(effects);
    auto file = fixture("construction.xml");
    BoardRig rig;
    rig.board->createLevel(file.levels[2].get());
    int achievements = 0;
    rig.kit.bus.addSceneEventListener(
        zintaro::game::settings::EventBusConstants::ACHIEVEMENTS_EVENT_TILE_WAS_DESTROYED,
        [&](platform::events::Event&) { ++achievements; }, zintaro::game::settings::EventBusConstants::TOPIC_ACHIEVEMENTS);
    tiles::Tile* t = rig.board->grid().getTileAt(0, 0);
    std::weak_ptr<tiles::Tile> weak = t->weakTile();
    tiles::DelayDirectDamageParams p;
    p.startingTileOriginX = 0;
    p.startingTileOriginY = 0;
    t->delayedDirectDamage(p);
    rig.tick();
    EXPECT_TRUE(t->destroyed());
    // The old tile is still held here, so its address cannot have been reused and comparing the
    // pointers is meaningful.
    EXPECT_NE(rig.board->grid().getTileAt(0, 0), t);  // a new tile drops into the cell at once
    EXPECT_EQ(achievements, 1);
    // The tile died during this tick, in the middle of its own event, so it must survive until
    // that call has returned. It is released by the following tick, one later than a tile replaced
    // between ticks.
    EXPECT_FALSE(weak.expired());
    rig.tick();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(effects.updates, (std::vector<double>{33, 33}));  // the board ticks the effects first
}

TEST(BoardOwnership, BlackHoleStealRunsThroughTheBoard) {
    testsupport::ScriptedRandom rnd({}, 0.0);
    testsupport::RulesRandomScope scope(rnd);
    auto file = fixture("construction.xml");
    BoardRig rig;
    rig.board->createLevel(file.levels[0].get());
    // The cast relies on the layout, which has "H1" in column 2 of row 2.
    auto* hole = static_cast<tiles::BlackHoleTile*>(rig.board->grid().getTileAt(2, 2));
    int achievements = 0;
    rig.kit.bus.addSceneEventListener(
        zintaro::game::settings::EventBusConstants::ACHIEVEMENTS_EVENT_TILE_WAS_DESTROYED,
        [&](platform::events::Event&) { ++achievements; }, zintaro::game::settings::EventBusConstants::TOPIC_ACHIEVEMENTS);
    // Sends the end-of-move event by hand, so the hole can be stepped without playing a move.
    auto endOfMove = [&] {
        rig.kit.bus.dispatchSceneEventWith(collapse::CollapseMechanicsEvent::MOVEMENT_STEP_COMPLETED,
                                           Value::map({{"isPowerupEffected", false}}));
    };
    // The first pass only marks candidates and leaves the hole inactive; the steal itself happens
    // in the second pass.
    endOfMove();
    EXPECT_EQ(hole->currentState(), tiles::BlackHoleState::INACTIVE_STATE);
    auto marked = hole->stolenCandidates();
    ASSERT_EQ(marked.size(), 1u);  // only the run below qualifies: (2, 3)
    EXPECT_EQ(marked[0], rig.board->grid().getTileAt(2, 3));
    endOfMove();
    EXPECT_EQ(hole->currentState(), tiles::BlackHoleState::ACTIVE_STATE);
    EXPECT_EQ(rig.sounds.count("blackHoleCatch"), 2);  // the "H" beside it steals as well
    EXPECT_DOUBLE_EQ(rig.sounds.calls[0].volume, 1);
    tiles::Tile* victim = rig.board->grid().getTileAt(2, 3);
    EXPECT_TRUE(victim->properties().isDisableAnyInfluence);
    rig.tick();
    // The victim may be gone by now, so only its address is compared and nothing is read through
    // it.
    EXPECT_NE(rig.board->grid().getTileAt(2, 3), victim);  // refilled by the collapse
    EXPECT_EQ(achievements, 0);  // a stolen tile counts for nothing
    // The refill settles into the board's own end-of-move pass, which advances
    // the hole; the candidates of the previous steal are gone, nothing dangles.
    for (int i = 0; i < 200 && hole->currentState() != tiles::BlackHoleState::POST_ACTIVE_STATE; ++i) rig.tick();
    EXPECT_EQ(hole->currentState(), tiles::BlackHoleState::POST_ACTIVE_STATE);
}

TEST(BoardOwnership, GlassTakenOffInsideItsOwnDamageEvent) {
    testsupport::ScriptedRandom rnd({}, 0.0);
    testsupport::RulesRandomScope scope(rnd);
    auto file = fixture("construction.xml");
    BoardRig rig;
    rig.board->createLevel(file.levels[1].get());
    // This glass has strength 1, the first entry in column order, and a single hit takes it off,
    // which brings the list from eight to seven.
    auto* glass = static_cast<tiles::GlassSpace*>(rig.board->grid().getGridSpaceAt(0, 0)->hangTile);
    std::weak_ptr<tiles::BaseTile> weak = glass->weak_from_this();
    glass->delayedDamage(0);
    rig.tick();
    EXPECT_EQ(rig.board->grid().getGridSpaceAt(0, 0)->hangTile, nullptr);
    EXPECT_EQ(rig.board->grid().hangObjects().size(), 7u);
    // As with tiles, glass removed during its own event lives until the next tick, because its own
    // code is still running.
    EXPECT_FALSE(weak.expired());
    rig.tick();
    EXPECT_TRUE(weak.expired());
}

TEST(BoardOwnership, DisposeDestroysEveryTileOnce) {
    testsupport::ScriptedRandom rnd({}, 0.0);
    testsupport::RulesRandomScope scope(rnd);
    auto file = fixture("construction.xml");
    BoardRig rig;
    rig.board->createLevel(file.levels[0].get());
    // Weak pointers watch the tiles without keeping them alive, which shared ones would do.
    std::vector<std::weak_ptr<tiles::Tile>> all;
    for (const auto& t : rig.board->grid().tiles()) all.push_back(t);
    rig.kit.registry.removeObject(rig.board.get());
    rig.board->dispose();
    // The second call must do nothing: dispose() can run twice on one board, here and whenever a
    // test disposes the board before the rig does.
    rig.board->dispose();
    EXPECT_TRUE(rig.kit.registry.objects().empty());
    // No tick runs after the disposal, so freeing the board has to be enough to release the tiles.
    rig.board.reset();
    for (const auto& w : all) EXPECT_TRUE(w.expired());
    // Gives the rig's destructor a board to unregister and dispose.
    rig.board = std::make_unique<Board>(&rig.kit.fsm, &rig.kit.bus, &rig.sounds);
}

TEST(BoardOwnership, DisposeTakesGlassOutOfTheRegistry) {
    testsupport::ScriptedRandom rnd({}, 0.0);
    testsupport::RulesRandomScope scope(rnd);
    auto file = fixture("construction.xml");
    BoardRig rig;
    // This level has eight pieces of glass, which are registered objects besides the tiles and
    // must leave the registry as well.
    rig.board->createLevel(file.levels[1].get());
    rig.kit.registry.removeObject(rig.board.get());
    rig.board->dispose();
    EXPECT_TRUE(rig.kit.registry.objects().empty());
    rig.board.reset();
    rig.kit.tick(3);  // the registry outlives the board and touches nothing freed
    rig.board = std::make_unique<Board>(&rig.kit.fsm, &rig.kit.bus, &rig.sounds);
}

TEST(GridQueries, EdgesAndOutsideCells) {
    testsupport::ScriptedRandom rnd({}, 0.0);
    testsupport::RulesRandomScope scope(rnd);
    // The first level is 8 by 8 with one unplayable cell, column 7 of row 3; the second is a
    // single cell.
    auto r = LevelFile::parse(
        "<d><L><l><Color_0><_nWeight>1</_nWeight></Color_0><_gLayout>\n........\n........\n........\n.......#\n"
        "........\n........\n........\n........\n</_gLayout></l><l><Color_0><_nWeight>1</_nWeight></Color_0>"
        "<_gLayout>.</_gLayout></l></L></d>",
        "grid.xml");
    ASSERT_TRUE(r.ok()) << r.error;
    BoardRig rig;
    rig.board->createLevel(r.levels[0].get());
    grid::Grid& g = rig.board->grid();
    EXPECT_EQ(g.getGridSpaceAt(-1, 0), nullptr);
    EXPECT_EQ(g.getGridSpaceAt(8, 0), nullptr);
    EXPECT_EQ(g.getGridSpaceAt(0, 8), nullptr);
    EXPECT_EQ(g.getTileAt(8, 0), nullptr);
    EXPECT_EQ(g.getPlayableGridSpaceAt(-1, 0), nullptr);
    EXPECT_EQ(g.getPlayableGridSpaceAt(7, 3), nullptr);
    EXPECT_NE(g.getGridSpaceAt(7, 3), nullptr);
    // Walking right from column 0 in row 3, the last playable cell is column 6, since column 7 is
    // the "#". Walking left leaves the grid at once, so there is no edge tile and the result is
    // empty.
    auto edge = g.getPlayableEdgeTile(0, 3, {1, 0});
    ASSERT_TRUE(edge.has_value());
    EXPECT_EQ(*edge, (grid::CellPoint{6, 3}));
    EXPECT_FALSE(g.getPlayableEdgeTile(0, 3, {-1, 0}).has_value());
    EXPECT_NO_THROW(g.validate());
    // Eight rows of 56 below a top of 112 end at 560; half of the 448 wide grid after a left edge
    // of 16 puts the centre at 240.
    EXPECT_EQ(g.properties().gridBottomY(), 112 + 8 * 56);
    EXPECT_EQ(g.properties().gridCenterX(), 16 + 224);

    BoardRig one;
    one.board->createLevel(r.levels[1].get());
    // A lone cell has no neighbour to reach, and the start cell itself does not count as an edge.
    EXPECT_FALSE(one.board->grid().getPlayableEdgeTile(0, 0, {1, 0}).has_value());
}
