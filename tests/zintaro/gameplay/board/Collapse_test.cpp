#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ModelKit.h"
#include "support/RecordingSoundManager.h"
#include "support/ScriptedRandom.h"
#include "zintaro/game/settings/levels/LevelFile.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/collapse/CollapseMechanicsEvent.h"
#include "zintaro/gameplay/board/tiles/Tile.h"

using namespace zintaro::gameplay::board;
using zintaro::game::settings::levels::LevelFile;

namespace {
struct CollapseRig {
    testsupport::ScriptedRandom rnd;  // answers 0.0 once its script is used up
    testsupport::RulesRandomScope scope{rnd};
    testsupport::ModelKit kit;
    testsupport::RecordingSoundManager sounds;
    LevelFile::Result file;
    std::unique_ptr<Board> board;
    int settled = 0;

    CollapseRig(const std::string& layout, int slots) {
        std::string colors;
        for (int i = 0; i < slots; ++i) colors += "<Color_" + std::to_string(i) + "><_nWeight>1</_nWeight></Color_" + std::to_string(i) + ">";
        file = LevelFile::parse("<d><L><l>" + colors + "<_gLayout>" + layout + "</_gLayout></l></L></d>", "collapse.xml");
        EXPECT_TRUE(file.ok()) << file.error;
        board = std::make_unique<Board>(&kit.fsm, &kit.bus, &sounds);
        kit.registry.addObject(board.get());
        board->createLevel(file.levels[0].get());
        board->collapseMechanics().addEventListener(collapse::CollapseMechanicsEvent::MOVEMENT_STEP_COMPLETED,
                                                    [this](platform::events::Event&) { ++settled; });
    }
    ~CollapseRig() {
        kit.registry.removeObject(board.get());
        board->dispose();
    }
    tiles::Tile* at(int c, int r) { return board->grid().getTileAt(c, r); }
    void hit(int c, int r) {
        tiles::DelayDirectDamageParams p;
        p.startingTileOriginX = c;
        p.startingTileOriginY = r;
        at(c, r)->delayedDirectDamage(p);
    }
    // Ticks (with a render of every tile, as the views do) until the board is at rest.
    int runToRest(int limit = 200) {
        int n = 0;
        do {
            kit.tick();
            for (const auto& t : board->grid().tiles()) t->renderState(nullptr, 1);
            ++n;
        } while (!board->isMoveOver() && n < limit);
        return n;
    }
};
}  // namespace

TEST(Collapse, TwoTilesRemovedFromTheBottomOfAColumn) {
    CollapseRig rig("\n0\n1\n2\n3\n", 4);
    tiles::Tile* top = rig.at(0, 0);
    tiles::Tile* second = rig.at(0, 1);
    EXPECT_TRUE(rig.board->isMoveOver());
    rig.hit(0, 2);
    rig.hit(0, 3);
    rig.kit.tick();
    // Both hit tiles take their damage in this pass, the lower one although
    // the tile before it left the registry during it:
    // the column moved down two cells; two new tiles queue above the board.
    EXPECT_EQ(rig.at(0, 3), second);
    EXPECT_EQ(rig.at(0, 2), top);
    tiles::Tile* a = rig.at(0, 1);
    tiles::Tile* b = rig.at(0, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const double d = rig.board->grid().properties().tileDiameter;
    EXPECT_DOUBLE_EQ(a->y(), -d);
    EXPECT_DOUBLE_EQ(b->y(), -2 * d);
    EXPECT_FALSE(rig.board->isMoveOver());
    rig.runToRest();
    EXPECT_TRUE(rig.board->isMoveOver());
    EXPECT_EQ(rig.settled, 1);
    EXPECT_EQ(rig.board->grid().tiles().size(), 4u);
    EXPECT_NO_THROW(rig.board->grid().validate());
}

TEST(Collapse, NothingSpawnsUnderAnImmovableTile) {
    CollapseRig rig("\nX\n0\n1\n", 2);  // the neighbour hit leaves the wall standing
    rig.hit(0, 1);
    rig.runToRest();
    EXPECT_EQ(rig.at(0, 1), nullptr);
    EXPECT_EQ(rig.settled, 1);
}

TEST(Collapse, DiagonalSlideOffALedgePrefersTheLeft) {
    CollapseRig rig("\n`0`\n`X`\n`1`\n", 2);  // the neighbour hit leaves the wall standing
    tiles::Tile* t = rig.at(1, 0);
    rig.hit(1, 2);
    rig.runToRest();
    EXPECT_EQ(rig.at(0, 2), t);  // slid left off the wall and fell to the bottom
    // Its top cell was vacated with nothing above: new tiles spawned there and
    // slid off the wall in turn, left while the left was open, then right.
    EXPECT_NE(rig.at(0, 1), nullptr);
    EXPECT_EQ(rig.at(0, 0), nullptr);
    EXPECT_NE(rig.at(2, 2), nullptr);
    EXPECT_NE(rig.at(2, 1), nullptr);
    EXPECT_EQ(rig.at(2, 0), nullptr);
    EXPECT_NE(rig.at(1, 0), nullptr);
    EXPECT_EQ(rig.settled, 1);
}

TEST(Collapse, ColourDrawFollowsTheShares) {
    CollapseRig rig("\n0\n", 3);
    rig.rnd.push(0.0);
    rig.rnd.push(0.34);
    rig.rnd.push(0.999);
    EXPECT_EQ(rig.board->randomTileColorID(), 0);
    EXPECT_EQ(rig.board->randomTileColorID(), 1);
    EXPECT_EQ(rig.board->randomTileColorID(), 2);
    std::vector<double> none;
    rig.board->setColorIDProbabilities(&none);
    EXPECT_EQ(rig.board->randomTileColorID(), -1);
}
