// The effects manager's powerup visuals (which lines, where, with or without
// fireballs), the adjacent bomb's ring, the vibration of combinations, the
// frame animations it hands out, and what its disposal cancels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/Juggler.h"
#include "support/ViewRig.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/powerups/PowerupType.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/view/effects/ColorBombEffect.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/PowerupLineEffect.h"
#include "zintaro/gameplay/view/effects/SimpleAnimatedSprite.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"

namespace zintaro::gameplay::view::effects {
namespace {

using testsupport::ViewRig;
using P = zintaro::gameplay::board::powerups::PowerupType;

// Checks how the effects manager turns a tile's powerup bits into visuals. The powerup tests build
// a ViewRig board, set bits on one tile, call createPowerupEffect and read back the effects, the
// animations or the recorded vibration calls. Lines and colour trails can be read at once, but the
// adjacent ring and the vibration wait on the clock that advanceClock moves, so the order of
// creating, advancing and reading matters. The vibration setting lives in a shared object, so
// tests that switch it on switch it off at their end. Boards from grid() are 2x2 blocks of colour:
// with 8 columns the top row is 00112200.
std::string grid(int cols, int rows) {
    std::string layout;
    for (int r = 0; r < rows; ++r) {
        if (r) layout += "\n";
        for (int c = 0; c < cols; ++c) layout += char('0' + (c / 2 + r / 2) % 3);
    }
    return ViewRig::level(layout, 3);
}

// "c,r>c,r" per arrow, with "*" when it drops fireballs, sorted.
std::multiset<std::string> arrows(EffectsManager& m) {
    // The column pitch serves both axes, which relies on square cells. Dividing an offset from
    // cell (0,0) by it and rounding gives whole cell numbers.
    const double d = m.cellCenterX(1) - m.cellCenterX(0);
    auto cell = [&](double x, double y) {
        return std::to_string(int(std::lround((x - m.cellCenterX(0)) / d))) + "," +
               std::to_string(int(std::lround((y - m.cellCenterY(0)) / d)));
    };
    // A multiset ignores the order of creation but keeps repeats, so a second arrow on the same
    // path would fail the comparison.
    std::multiset<std::string> out;
    for (const auto& e : m.effects())
        if (auto* line = dynamic_cast<PowerupLineEffect*>(e.get()))
            out.insert(cell(line->startPoint().x, line->startPoint().y) + ">" + cell(line->endPoint().x, line->endPoint().y) +
                       (line->dropsFireballs() ? "*" : ""));
    return out;
}

// One row of the table: the board size, the tile's cell, its powerup bits joined with |, and the
// arrows expected in the notation of arrows().
struct LineCase {
    const char* what;
    int cols, rows, col, row;
    uint32_t bits;
    std::multiset<std::string> expected;
};

TEST(EffectsManager, PowerupLinesByKindAndPlace) {
    // Each direction gives one arrow from the tile to the edge, and none where the tile already
    // stands on that edge. A bomb adds the lines one step to either side; with adjacent as well it
    // reaches two steps. Lines off the board are dropped: column 1 with reach two gives columns 0
    // to 3, not -1. Fireballs fall on the centre line for bomb alone, and on the lines one step
    // away when adjacent is added, here columns 0 and 2.
    const LineCase cases[] = {
        {"row at the top-left corner", 8, 8, 0, 0, P::Row, {"0,0>7,0"}},
        {"row on a single-column board", 1, 8, 0, 3, P::Row, {}},
        {"column in the middle", 8, 8, 3, 4, P::Col, {"3,4>3,0", "3,4>3,7"}},
        {"bomb and row on the bottom row", 8, 8, 3, 7, P::Bomb | P::Row,
         {"3,7>0,7*", "3,7>7,7*", "3,6>0,6", "3,6>7,6"}},
        {"bomb, adjacent and column in the second column", 8, 8, 1, 3, P::Bomb | P::ActivateAdjacent | P::Col,
         {"3,3>3,0", "3,3>3,7", "2,3>2,0*", "2,3>2,7*", "1,3>1,0", "1,3>1,7", "0,3>0,0*", "0,3>0,7*"}},
        {"bomb and slash: the neighbouring diagonals", 8, 8, 3, 3, P::Bomb | P::Slash,
         {"3,3>0,6*", "3,3>6,0*", "4,3>0,7", "4,3>7,0", "2,3>0,5", "2,3>5,0"}},
        {"backslash from a corner", 8, 8, 0, 0, P::BackSlash, {"0,0>7,7"}},
        {"row and column together", 8, 8, 2, 2, P::Row | P::Col, {"2,2>0,2", "2,2>7,2", "2,2>2,0", "2,2>2,7"}},
        {"adjacent alone shows nothing", 8, 8, 2, 2, P::ActivateAdjacent, {}},
        {"party bomb alone shows nothing", 8, 8, 2, 2, P::PartyBomb, {}},
    };
    for (const auto& c : cases) {
        // A fresh rig for each case keeps arrows of the previous case out of the comparison.
        ViewRig rig(grid(c.cols, c.rows));
        auto* tile = rig.v().board().grid().getTileAt(c.col, c.row);
        ASSERT_NE(tile, nullptr) << c.what;
        tile->setPowerupTypeBit(c.bits);
        // The arrows are read straight after this call, with no tick or clock step between, so
        // they must be created synchronously.
        rig.v().effects().createPowerupEffect(tile);
        EXPECT_EQ(arrows(rig.v().effects()), c.expected) << c.what;
    }
}

TEST(EffectsManager, ArrowsEndAtTheFarthestPlayableCellSteppingOverHoles) {
    // The last cell of row 0 is a hole: the row's arrow ends on the playable cell before it.
    ViewRig rig(ViewRig::level("0120#\n12012\n20120", 3));
    auto* tile = rig.v().board().grid().getTileAt(0, 0);
    // The column bit is the control: column 0 has no hole, so its arrow runs to row 2, the last
    // one.
    tile->setPowerupTypeBit(P::Row | P::Col);
    rig.v().effects().createPowerupEffect(tile);
    EXPECT_EQ(arrows(rig.v().effects()), (std::multiset<std::string>{"0,0>3,0", "0,0>0,2"}));
}

TEST(EffectsManager, ColourClearSendsATrailToEverySameColourTileOffItsRowAndColumn) {
    ViewRig rig(ViewRig::level("0101\n1010\n0111", 2));
    auto& m = rig.v().effects();
    auto* tile = rig.v().board().grid().getTileAt(0, 0);
    tile->setPowerupTypeBit(P::ColorClear);
    m.createPowerupEffect(tile);
    std::set<std::pair<int, int>> targets;
    // Trail targets are pixel points; the same pitch and rounding as in arrows() turn them back
    // into cells.
    const double d = m.cellCenterX(1) - m.cellCenterX(0);
    for (const auto& e : m.effects())
        if (auto* trail = dynamic_cast<ColorBombEffect*>(e.get()))
            targets.insert({int(std::lround((trail->targetPoint().x - m.cellCenterX(0)) / d)),
                            int(std::lround((trail->targetPoint().y - m.cellCenterY(0)) / d))});
    // Colour 0 stands at (0,0), (2,0), (1,1), (3,1), (0,2): (2,0) and (0,2) share a line.
    EXPECT_EQ(targets, (std::set<std::pair<int, int>>{{1, 1}, {3, 1}}));

    // Here colour 0 stands at (0,0), (2,0), (3,0) and (0,2), all in row 0 or column 0, so no trail
    // may start.
    ViewRig lined(ViewRig::level("0100\n1111\n0111", 2));
    auto* t = lined.v().board().grid().getTileAt(0, 0);
    t->setPowerupTypeBit(P::ColorClear);
    lined.v().effects().createPowerupEffect(t);
    EXPECT_TRUE(lined.v().effects().effects().empty()) << "every same-colour tile shares the row or the column";
}

TEST(EffectsManager, BombsExplodeAtOnceAndTheAdjacentRingFollowsAfterFourTenths) {
    ViewRig rig(grid(8, 8));
    auto& m = rig.v().effects();
    auto* corner = rig.v().board().grid().getTileAt(0, 0);
    // A corner tile has only three neighbours on the board, which shows whether the ring is cut at
    // the edges.
    corner->setPowerupTypeBit(P::Bomb | P::ActivateAdjacent);
    m.createPowerupEffect(corner);
    // An ASSERT, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(m.animations().size(), 1u);
    EXPECT_FLOAT_EQ(m.animations()[0]->x(), m.cellCenterX(0));
    // The two steps bracket the delay of 0.4 seconds: at 0.38 the ring must still be missing, at
    // 0.43 it must be there.
    ViewRig::advanceClock(0.38);
    EXPECT_EQ(m.animations().size(), 1u);
    ViewRig::advanceClock(0.05);
    std::set<std::pair<int, int>> ring;
    const double d = m.cellCenterX(1) - m.cellCenterX(0);
    // Starts at 1 because index 0 still holds the bomb's own explosion.
    for (size_t i = 1; i < m.animations().size(); ++i)
        ring.insert({int(std::lround((m.animations()[i]->x() - m.cellCenterX(0)) / d)),
                     int(std::lround((m.animations()[i]->y() - m.cellCenterY(0)) / d))});
    EXPECT_EQ(ring, (std::set<std::pair<int, int>>{{1, 0}, {0, 1}, {1, 1}})) << "only the cells inside the grid";

    // All eight neighbours of (4,4) are on the board, so a ring made by mistake would raise the
    // count by more than one.
    auto* middle = rig.v().board().grid().getTileAt(4, 4);
    middle->setPowerupTypeBit(P::Bomb);
    const size_t before = m.animations().size();
    m.createPowerupEffect(middle);
    // Half a second is past the 0.4 of the ring, so a delayed one would have appeared by now.
    ViewRig::advanceClock(0.5);
    EXPECT_EQ(m.animations().size(), before + 1) << "a bomb without adjacent: one explosion, no ring";
}

struct VibrationCase {
    const char* what;
    uint32_t bits;
    bool setting, supported;
    std::vector<int> calls;
};

TEST(EffectsManager, CombinationsVibrateOnceAfterTwelveHundredthsForThirtyMilliseconds) {
    // Two powerup bits or more make a combination, and three still give a single call of 30. The
    // last two cases show that both the player's setting and a supported motor are needed.
    const VibrationCase cases[] = {
        {"two powerups", P::Row | P::Col, true, true, {30}},
        {"three powerups", P::Row | P::Col | P::Bomb, true, true, {30}},
        {"one powerup", P::Row, true, true, {}},
        {"setting off", P::Row | P::Col, false, true, {}},
        {"no motor", P::Row | P::Col, true, false, {}},
    };
    for (const auto& c : cases) {
        ViewRig rig(grid(5, 5));
        // Motor support and the setting are put in place before the effect is created, so the case
        // holds whether they are read then or when the delay ends.
        rig.vibration.supported = c.supported;
        zintaro::game::settings::DataAccessor::instance().gameSettings()->setVibrationOn(c.setting);
        auto* tile = rig.v().board().grid().getTileAt(2, 2);
        tile->setPowerupTypeBit(c.bits);
        rig.v().effects().createPowerupEffect(tile);
        // The delay is 0.12 seconds: nothing may be recorded at 0.1, the call must be there at
        // 0.15, and the further second shows that it does not repeat.
        ViewRig::advanceClock(0.1);
        EXPECT_TRUE(rig.vibration.calls.empty()) << c.what;
        ViewRig::advanceClock(0.05);
        EXPECT_EQ(rig.vibration.calls, c.calls) << c.what;
        ViewRig::advanceClock(1);
        EXPECT_EQ(rig.vibration.calls, c.calls) << c.what;
    }
    // The settings object outlives the rigs, so it is switched back for the tests that follow.
    zintaro::game::settings::DataAccessor::instance().gameSettings()->setVibrationOn(false);
}

TEST(EffectsManager, DisposalCancelsThePendingRingAndVibration) {
    ViewRig rig(grid(5, 5));
    zintaro::game::settings::DataAccessor::instance().gameSettings()->setVibrationOn(true);
    auto& m = rig.v().effects();
    auto* tile = rig.v().board().grid().getTileAt(2, 2);
    // Two effects leave two things pending: this one the ring, due after 0.4 seconds, and the
    // three bits set below the vibration, due after 0.12.
    tile->setPowerupTypeBit(P::Bomb | P::ActivateAdjacent);
    m.createPowerupEffect(tile);
    tile->setPowerupTypeBit(P::Row | P::Col | P::Bomb);
    m.createPowerupEffect(tile);
    m.dispose();
    // Goes past both delays. A callback that survived dispose would run here and leave a vibration
    // call or new animations on the disposed manager.
    ViewRig::advanceClock(1);
    EXPECT_TRUE(rig.vibration.calls.empty());
    EXPECT_TRUE(m.animations().empty());
    EXPECT_TRUE(m.effects().empty());
    EXPECT_EQ(m.numChildren(), 0);
    // Star bursts asked of a disposed manager do nothing.
    m.createStarsEffect(10, 10);
    m.createBigStarsEffect(10, 10);
    zintaro::game::settings::DataAccessor::instance().gameSettings()->setVibrationOn(false);
}

TEST(EffectsManager, AHandedOutAnimationReleasedByItsHolderIsNeverAdvancedAgain) {
    ViewRig rig(grid(3, 3));
    auto& m = rig.v().effects();
    auto sparks = m.createPowerupSparklesAnimation();
    auto fire = m.createMovesOnFireEffect(10, 10);
    ASSERT_TRUE(sparks && fire);
    // The animation sits under a parent other than the manager, as it does when a view holds it,
    // so releasing it must also detach it from there.
    auto holder = std::make_shared<platform::scene::Sprite>();
    holder->addChild(sparks);
    m.update(33);
    // The frame after one tick is kept as the reference; the ten updates after the release must
    // not change it.
    const int frame = sparks->currentFrame();
    // Releasing disposes the animation, takes it off its parent and drops it from the manager's
    // list. The local shared pointer keeps the object alive for the checks below.
    m.releaseAnimation(sparks.get());
    EXPECT_TRUE(sparks->isDisposed());
    EXPECT_EQ(holder->numChildren(), 0);
    for (int i = 0; i < 10; ++i) m.update(33);
    EXPECT_EQ(sparks->currentFrame(), frame);
    EXPECT_EQ(std::count(m.animations().begin(), m.animations().end(), sparks), 0);
    m.releaseAnimation(sparks.get());  // a second release finds nothing to do
    m.dispose();
    // The fire animation was not released by hand, so the manager still has it and disposes it
    // along with itself.
    EXPECT_TRUE(fire->isDisposed());
}

TEST(EffectsManager, TileBreaksPlayTheBoomAndTheColoursBurstOrSkipItWithOneLogLine) {
    // Slot 0 shows blue (0), slot 1 orange (5).
    ViewRig rig(ViewRig::level("01\n10", 0,
                               "<Color_0><_nWeight>1</_nWeight><_nColorDisplayOverride>0</_nColorDisplayOverride></Color_0>"
                               "<Color_1><_nWeight>1</_nWeight><_nColorDisplayOverride>5</_nColorDisplayOverride></Color_1>"));
    auto& m = rig.v().effects();
    // The arguments are column, row and colour slot. The cell (1,0) holds slot 1, yet blue is
    // expected, so the slot passed in decides the colour and not the tile on the board.
    m.tileBreakEffect(1, 0, 0);
    ASSERT_EQ(m.particles()->activeSystems().size(), 1u);
    EXPECT_EQ(m.particles()->activeSystems()[0]->config().fileName, "assets/config/particles/tile-break-blue.xml");
    EXPECT_FLOAT_EQ(m.particles()->activeSystems()[0]->emitterX(), m.cellCenterX(1));
    platform::log::Capture log;
    // Both breaks use slot 1, shown as orange, which has no particle configuration: no system is
    // added for either, and the two together log one line.
    m.tileBreakEffect(0, 0, 1);
    m.tileBreakEffect(1, 1, 1);
    EXPECT_EQ(m.particles()->activeSystems().size(), 1u);
    EXPECT_EQ(m.animations().size(), 3u) << "the boom plays for every colour";
    EXPECT_EQ(log.count("tile-break-orange"), 1u);
}

TEST(EffectsManager, AFramePrefixWithoutRegionsIsSkippedWithOneLogLine) {
    ViewRig rig(grid(3, 3));
    platform::log::Capture log;
    auto* textures = testsupport::SharedMedia::textures();
    EXPECT_EQ(EffectsManager::makeAnimation(textures, "no-such-frames", 30, false), nullptr);
    // The flag differs from the call above, yet the prefix is still reported only once.
    EXPECT_EQ(EffectsManager::makeAnimation(textures, "no-such-frames", 30, true), nullptr);
    EXPECT_EQ(log.count("\"no-such-frames\""), 1u);
}

}  // namespace
}  // namespace zintaro::gameplay::view::effects
