/*
 * Loads levels from a fixture file and checks how neighbouring tiles of one colour are gathered
 * into groups, and how hovering a tile lights its group up. The rig builds a board with scripted
 * random numbers and records each preview event as a colour and count pair. Grouping writes an id
 * into the tiles and hovering works from those ids, so the hover tests run the grouping first.
 * Nothing here ticks; results are read straight after the call. The last test does without a board
 * and fills a bare grid by hand.
 */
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
#include "zintaro/gameplay/board/tiles/Tile.h"

using namespace zintaro::gameplay::board;
using zintaro::game::settings::levels::LevelFile;

namespace {
// Members are built in this order and destroyed in reverse. The scope needs the script, and the
// board needs the kit, the sounds and the level file, so it is built after them and goes before
// them.
struct GroupRig {
    testsupport::ScriptedRandom rnd;  // answers 0.0 once its script is used up
    testsupport::RulesRandomScope scope{rnd};
    testsupport::ModelKit kit;
    testsupport::RecordingSoundManager sounds;
    LevelFile::Result file = LevelFile::load(std::string(ZINTARO_TESTS_DIR) + "/zintaro/fixtures/groups.xml");
    Board board{&kit.fsm, &kit.bus, &sounds};
    std::vector<std::pair<int, int>> previews;

    explicit GroupRig(int level) {
        EXPECT_TRUE(file.ok()) << file.error;
        board.createLevel(file.levels[size_t(level)].get());
        board.inputController().addEventListener(events::GameEvent::GROUP_HIGHLIGHED, [this](platform::events::Event& e) {
            previews.push_back({int(e.data()["color"].asInt()), int(e.data()["count"].asInt())});
        });
    }
    tiles::Tile* at(int c, int r) { return board.grid().getTileAt(c, r); }
    // Each group as "col,row" texts in group order.
    std::vector<std::vector<std::string>> groups() {
        std::vector<std::vector<std::string>> out;
        // Searching also stamps each group's index into its tiles as groupID, which hovering
        // relies on. Calling groups() is therefore a setup step as well as a query.
        auto result = board.matchRecognizer().groupFinder().getAllMatchableTileGroups(&board.grid());
        for (const auto& g : *result.tileGroups) {
            out.emplace_back();
            for (auto* t : g) out.back().push_back(std::to_string(t->col()) + "," + std::to_string(t->row()));
        }
        largest = result.largestGroupSize;
        return out;
    }
    // Holds the size found by the latest groups() call, and -1 until there has been one.
    int largest = -1;
    std::vector<int> highlighted() {
        std::vector<int> out;
        for (const auto& t : board.grid().tiles()) out.push_back(t->highlighted());
        return out;
    }
};
using G = std::vector<std::vector<std::string>>;
}  // namespace

TEST(GroupFinder, ScanOrderAndFloodOrder) {
    GroupRig rig(0);
    // The scan goes down each column, starting from the left, so the second group begins at (0,
    // 2). From there left is outside, up is another colour, right gives (1, 2), and its upper
    // neighbour (1, 1) comes last.
    EXPECT_EQ(rig.groups(), (G{{"0,0", "1,0", "0,1"}, {"0,2", "1,2", "1,1"}, {"2,0", "3,0", "3,1"}, {"2,1", "2,2", "3,2"}}));
    EXPECT_EQ(rig.largest, 3);
    EXPECT_EQ(rig.at(3, 2)->properties().groupID, 3);
    auto& finder = rig.board.matchRecognizer().groupFinder();
    EXPECT_EQ(finder.getGroupTiles(2).size(), 3u);
    EXPECT_EQ(finder.getGroupTiles(9).size(), 0u);
    const auto& forCell = finder.getMatchableGroupForCell(&rig.board.grid(), rig.board.grid().getGridSpaceAt(1, 1));
    EXPECT_EQ(forCell.front(), rig.at(0, 2));
    EXPECT_EQ(finder.getAllMatchableTileGroups(&rig.board.grid()).toValue()["largestGroupSize"].asInt(), 3);
}

TEST(GroupFinder, CagedOnlyGroupsEmptyAndIcedTilesSplit) {
    GroupRig rig(1);
    // The caged-only group at (0, 0) keeps its place as an empty list, so the ids of the later
    // groups still equal their positions.
    EXPECT_EQ(rig.groups(), (G{{}, {"0,1", "1,1"}, {"0,2"}, {"2,2", "3,2"}, {"3,0", "3,1"}}));
    EXPECT_EQ(rig.largest, 2);
    EXPECT_EQ(rig.at(0, 0)->properties().groupID, 0);  // keeps its id
    auto& finder = rig.board.matchRecognizer().groupFinder();
    EXPECT_TRUE(finder.getGroupTiles(0).empty());
    EXPECT_TRUE(finder.getMatchableGroupForCell(&rig.board.grid(), rig.board.grid().getGridSpaceAt(1, 0)).empty());
}

TEST(HoverHighlight, CountsLeaveCagedTilesOutAndEmptyGroupsShowNothing) {
    GroupRig rig(1);
    rig.groups();
    rig.board.onHoverOverTile(rig.at(2, 2));  // caged + free group of colour 0
    // The pair means colour 0 with a count of 1: both tiles light up, but the caged one is not
    // counted.
    EXPECT_EQ(rig.previews, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_TRUE(rig.at(2, 2)->highlighted());
    EXPECT_TRUE(rig.at(3, 2)->highlighted());
    rig.board.onHoverOverTile(rig.at(3, 2));  // same group: nothing
    EXPECT_EQ(rig.previews.size(), 1u);
    rig.board.onHoverOverTile(rig.at(0, 0));  // the emptied all-caged group
    EXPECT_EQ(rig.previews, (std::vector<std::pair<int, int>>{{0, 1}, {-1, 0}}));
    EXPECT_FALSE(rig.at(2, 2)->highlighted());
    EXPECT_FALSE(rig.at(0, 0)->highlighted());
    // The emptied group's id is now the hovered one, so the next selection clears again.
    rig.board.onHoverOverTile(rig.at(0, 2));  // a group of one: no count
    EXPECT_EQ(rig.previews.size(), 3u);
    EXPECT_EQ(rig.previews.back(), (std::pair<int, int>{-1, 0}));
    EXPECT_FALSE(rig.at(0, 2)->highlighted());
    rig.board.onHoverOverTile(rig.at(3, 0));
    EXPECT_EQ(rig.previews.back(), (std::pair<int, int>{1, 2}));
    rig.board.onHoverOverTile(rig.at(2, 1));  // iced: clears
    EXPECT_EQ(rig.previews.back(), (std::pair<int, int>{-1, 0}));
    EXPECT_FALSE(rig.at(3, 0)->highlighted());
    rig.board.onHoverOverTile(rig.at(1, 2));  // a wall: nothing shown, nothing to clear
    rig.board.onHoverOverTile(nullptr);
    // The six events are (0, 1), then (-1, 0) for the emptied group, (-1, 0) for the group of one,
    // (-1, 0) and (1, 2) on moving to (3, 0), and (-1, 0) for the iced tile.
    EXPECT_EQ(rig.previews.size(), 6u);
    EXPECT_EQ(rig.board.inputController().hoveredGroupId(), -1);
}

TEST(HoverHighlight, PowerupTilesHighlightAloneWithoutACount) {
    GroupRig rig(0);
    rig.groups();
    rig.at(0, 0)->makeIntoPotentialPowerup(4);
    rig.at(1, 0)->makeIntoPotentialPowerup(4);
    rig.at(0, 1)->makeIntoPotentialPowerup(4);
    rig.board.onHoverOverTile(rig.at(0, 0));
    EXPECT_TRUE(rig.previews.empty());
    EXPECT_TRUE(rig.at(0, 0)->highlighted());
    EXPECT_FALSE(rig.at(1, 0)->highlighted());
    rig.board.onHoverOverTile(rig.at(1, 0));  // same group, another powerup tile
    // Between powerup tiles the shared group id does not suppress the second hover: the old
    // highlight is cleared and the new tile lights up alone.
    EXPECT_EQ(rig.previews, (std::vector<std::pair<int, int>>{{-1, 0}}));
    EXPECT_TRUE(rig.at(1, 0)->highlighted());
    rig.board.inputController().moveEnded();
    EXPECT_EQ(rig.board.inputController().hoveredGroupId(), -1);
}

// A group as large as the largest board the level file allows (every cell of
// one colour) is walked depth first, left, up, right, down, on the finder's
// own stack: a call per tile would run out of stack long before its end.
TEST(TileGroupFinder, AGroupAsLargeAsTheLargestBoardKeepsTheWalkOrder) {
    constexpr int SIDE = zintaro::game::settings::levels::LevelParams::MAX_GRID_SIDE;
    grid::Grid grid;
    std::vector<std::shared_ptr<tiles::Tile>> tiles;
    tiles.reserve(size_t(SIDE) * SIDE);
    for (int c = 0; c < SIDE; ++c) {
        grid.gridCells().emplace_back();
        for (int r = 0; r < SIDE; ++r) {
            grid.gridCells().back().push_back(std::make_unique<grid::GridCell>(c, r, true));
            auto t = std::make_shared<tiles::Tile>();
            t->properties().colorID = 0;
            t->initialize(c, r, 1);
            grid.addTile(t.get());
            tiles.push_back(std::move(t));
        }
    }
    match::TileGroupFinder finder;
    const auto found = finder.getAllMatchableTileGroups(&grid);
    ASSERT_EQ(found.tileGroups->size(), 1u);
    EXPECT_EQ(found.largestGroupSize, SIDE * SIDE);
    // From (0, 0) right along row 0, down at the end, back along row 1, and so on.
    const auto& group = found.tileGroups->front();
    // With a SIDE of 4 the walk would put (3, 1) at index 4, (0, 1) at index 7 and (0, 3) last, at
    // 15. Ending in column 0 needs an even SIDE, since the odd rows are the ones walked back to
    // the left.
    EXPECT_EQ(group[1], grid.getTileAt(1, 0));
    EXPECT_EQ(group[size_t(SIDE)], grid.getTileAt(SIDE - 1, 1));
    EXPECT_EQ(group[size_t(2 * SIDE - 1)], grid.getTileAt(0, 1));
    EXPECT_EQ(group.back(), grid.getTileAt(0, SIDE - 1));
    finder.dispose();
    for (auto& t : tiles) t->dispose();
}
