// The board view: its layers, refill layering, the tutorial's lifts and the
// edge-powerup question, the placemat, draw calls on the headless renderer,
// and a level taken down while everything runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/Renderer.h"
#include "platform/tween/Juggler.h"
#include "support/ViewRig.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/powerups/PowerupType.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/view/board/Background.h"
#include "zintaro/gameplay/view/board/BoardView.h"
#include "zintaro/gameplay/view/board/tiles/DestructibleTileView.h"
#include "zintaro/gameplay/view/board/tiles/TileHighlightView.h"
#include "zintaro/gameplay/view/board/tiles/TilePowerupView.h"
#include "zintaro/gameplay/view/board/tiles/TileView.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"

namespace zintaro::gameplay::view::board {
namespace {

using testsupport::SharedMedia;
using testsupport::ViewRig;
namespace model = ::zintaro::gameplay::board;
using tiles::TileView;

// Four full rows of one kind each: a tap in any row clears exactly its four tiles, and the rows
// above drop by one cell.
std::string rows4() { return ViewRig::level("0000\n1111\n2222\n3333", 4); }

// Renders a new frame and returns that frame's count. Two calls in a row therefore measure two
// frames.
int64_t drawCalls(ViewRig& rig) {
    rig.render();
    return SharedMedia::renderer().frameStats().drawCalls;
}

TEST(BoardView, FiveLayersAtTheBoardsCorner) {
    ViewRig rig(rows4());
    auto& bv = rig.v().boardView();
    ASSERT_EQ(bv.numChildren(), 5);
    const platform::scene::DisplayObject* layers[] = {bv.backgroundLayer(), bv.tilesLayer(), bv.hangTilesLayer(),
                                                      bv.tileHighlightLayer(), bv.tilePowerupIconsLayer()};
    // Child order is drawing order, so this also fixes what covers what: the background lies
    // lowest and the powerup icons on top.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bv.getChildAt(i), layers[i]);
    EXPECT_EQ(bv.backgroundLayer()->x(), 0);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(layers[i]->x(), 16);
        EXPECT_EQ(layers[i]->y(), 112);
    }
    EXPECT_TRUE(bv.tilesLayer()->touchable());
    // The two upper layers let touches through; otherwise they would cover the tiles that the
    // player taps.
    EXPECT_FALSE(bv.tileHighlightLayer()->touchable());
    EXPECT_FALSE(bv.tilePowerupIconsLayer()->touchable());
    EXPECT_FLOAT_EQ(bv.tilePowerupIconsLayer()->alpha(), 0.99f);
    ASSERT_TRUE(bv.tilesLayer()->clipRect().has_value());
    const auto clip = *bv.tilesLayer()->clipRect();
    // Four cells of 112 make 448, and with 12 more the clip is 460 wide. It starts at -3 and so
    // ends at 457, which leaves 3 pixels before the first cell and 9 after the last.
    EXPECT_EQ(clip, (platform::scene::Rectangle{-3, -3, 4 * 112 + 12, 4 * 112 + 12}));
    EXPECT_EQ(bv.tileViews().size(), 16u);
    EXPECT_EQ(bv.hangTilesLayer()->numChildren(), 0) << "no glass in this level";
    EXPECT_EQ(bv.tilesLayer()->numChildren(), 16) << "no environment either";
}

TEST(BoardView, RefilledTilesComeOnTopOfTheirLayersAndFallFromAboveTheClip) {
    ViewRig rig(rows4());
    auto& bv = rig.v().boardView();
    // Views of cleared tiles stay in the list and new ones are appended, so the indices from here
    // on are the refilled tiles.
    const size_t before = bv.tileViews().size();
    rig.v().tap(0, 1);
    int64_t most = 0;
    bool above = false;
    for (int i = 0; i < 120 && !rig.v().atRest(); ++i) {
        rig.v().frame();
        // -3 is the top edge of the clip, so a smaller y means the tile starts out of sight. It
        // has to be watched during the fall, since nothing of it is left to see at rest.
        for (size_t k = before; k < bv.tileViews().size(); ++k) above |= bv.tileViews()[k]->y() < -3;
        most = std::max(most, drawCalls(rig));
    }
    rig.v().settle();
    ASSERT_EQ(bv.tileViews().size(), before + 4) << "one view per new tile";
    EXPECT_TRUE(above) << "new tiles start above the board";
    EXPECT_GE(most, 2) << "while a tile is cut by the clip the scissor splits the run";
    const int n = bv.tilesLayer()->numChildren();
    for (size_t k = before; k < bv.tileViews().size(); ++k) {
        const auto& v = bv.tileViews()[k];
        // The four new views must take the last four places of the layer. The icons are held to
        // the same rule in their own layer below.
        EXPECT_GE(bv.tilesLayer()->getChildIndex(v.get()), n - 4);
        EXPECT_EQ(v->highlightImage()->parent(), bv.tileHighlightLayer());
        EXPECT_EQ(v->powerupView()->parent(), bv.tilePowerupIconsLayer());
        EXPECT_GE(bv.tilePowerupIconsLayer()->getChildIndex(v->powerupView()), bv.tilePowerupIconsLayer()->numChildren() - 4);
    }
    EXPECT_EQ(drawCalls(rig), 1) << "at rest the whole board is one run";
}

TEST(BoardView, LiftingAGroupAndPuttingEveryTileBack) {
    // The top row has three tiles of one kind and a fourth of another, so the group has a
    // neighbour that must stay behind. The glass entry gives the hanging layer something to show.
    ViewRig rig(ViewRig::level("0001\n1111\n2222\n3333", 4, "<_gGlassSpaces>s...</_gGlassSpaces>"));
    auto& bv = rig.v().boardView();
    auto* over = rig.v().tilesOverFueLayer();
    auto& g = rig.v().board().grid();
    // Taken before the lift, because the change of parent must not alter the view's own
    // coordinates.
    const float x = bv.viewOf(g.getTileAt(1, 0))->x();
    // Called on the middle tile, so the group has to be found in both directions.
    bv.forceGroupTileClickContainingTileAt(1, 0, true);
    int lifted = 0;
    for (const auto& v : bv.tileViews()) lifted += v->parent() == over;
    EXPECT_EQ(lifted, 3) << "exactly the group of three";
    for (int c = 0; c < 3; ++c) EXPECT_EQ(bv.viewOf(g.getTileAt(c, 0))->parent(), over);
    EXPECT_EQ(bv.viewOf(g.getTileAt(3, 0))->parent(), bv.tilesLayer());
    EXPECT_EQ(bv.viewOf(g.getTileAt(1, 0))->x(), x) << "a lifted view keeps its place";
    EXPECT_EQ(bv.hangTilesLayer()->parent(), over);
    // The layer stood at 16 under the board view. Under its new parent the offset is 0.
    EXPECT_EQ(bv.hangTilesLayer()->x(), 0);
    // Only the tile view itself moves up; its highlight stays in the layer it came from.
    EXPECT_EQ(bv.viewOf(g.getTileAt(0, 0))->highlightImage()->parent(), bv.tileHighlightLayer());
    bv.returnAllTilesToTileLayer();
    for (const auto& v : bv.tileViews()) EXPECT_EQ(v->parent(), bv.tilesLayer());
    EXPECT_EQ(bv.hangTilesLayer()->parent(), over) << "the glass stays lifted";
}

TEST(BoardView, CalloutLiftsOnlyTheMasksStillOnTheBoard) {
    // Three masks stand on this board, at (0, 0), (3, 0) and (0, 2). One is disposed below, so two
    // are left to lift.
    ViewRig rig(ViewRig::level("b00b\n1111\nb222\n3333", 4));
    auto& bv = rig.v().boardView();
    auto& g = rig.v().board().grid();
    g.getTileAt(0, 0)->dispose();  // a mask gone before the callout
    bv.calloutAllBaddies();
    int lifted = 0;
    for (const auto& v : bv.tileViews())
        if (v->parent() == rig.v().tilesOverFueLayer()) {
            ++lifted;
            EXPECT_NE(dynamic_cast<tiles::BaddieTileView*>(v.get()), nullptr);
        }
    EXPECT_EQ(lifted, 2);
}

TEST(BoardView, TheEdgePowerupQuestionAndItsCallout) {
    using P = model::powerups::PowerupType;
    struct Case {
        int col, row;
        uint32_t bits;
        bool edge;
    };
    // A column powerup counts only in column 0 or 3, a row powerup only in row 0 or 3. The cell
    // (2, 0) shows the difference: no for a column, yes for a row. In the middle even both bits
    // together do not count, and a bomb does not count in a corner either.
    const Case cases[] = {
        {2, 0, P::Col, false}, {0, 2, P::Col, true}, {3, 1, P::Col, true},  {1, 3, P::Row, true},
        {0, 1, P::Row, false}, {2, 0, P::Row, true}, {1, 1, P::Row | P::Col, false}, {0, 0, P::Bomb, false},
    };
    for (const auto& c : cases) {
        // A new board for each case, so the only potential powerup on it is the one set here.
        ViewRig rig(rows4());
        auto& bv = rig.v().boardView();
        auto* t = rig.v().board().grid().getTileAt(c.col, c.row);
        t->makeIntoPotentialPowerup(c.bits);
        EXPECT_EQ(bv.FUE_arePotentialPowerupTilesAbleToClearDistantBaddies(), c.edge) << c.col << "," << c.row;
        bv.FUE_calloutAndForceClickPotentialPowerupTilesAbleToClearDistantBaddies();
        auto* view = bv.viewOf(t);
        auto* over = rig.v().tilesOverFueLayer();
        // The callout has to agree with the question: where the answer is no, neither the tile nor
        // its icon may be lifted.
        EXPECT_EQ(view->parent() == over, c.edge);
        EXPECT_EQ(view->powerupView()->parent() == over, c.edge);
        if (c.edge) {
            // The lifted icon lies over its tile and must let the tap through to it.
            EXPECT_FALSE(view->powerupView()->touchable());
        }
        bv.returnAllTilesToTileLayer();
        // Tile and icon go back to two different layers. In the cases without a lift this shows
        // that the return disturbs nothing.
        EXPECT_EQ(view->parent(), bv.tilesLayer());
        EXPECT_EQ(view->powerupView()->parent(), bv.tilePowerupIconsLayer());
    }
}

TEST(BoardView, EveryTileAtRestStandsExactlyAtItsCell) {
    // The rules end a fall within 3 pixels of its cell; on screen a tile at rest is at (col, row) x the cell size,
    // in the tiles layer and lifted above the tutorial's overlay alike.
    struct Case {
        const char* name;
        std::string level;
        int col, row;
        bool lift;
    };
    // Both boards are 448 pixels wide, 4 x 112 or 8 x 56. In the second layout column 0 holds the
    // same kind in rows 4 to 7, so the tiles above the gap fall four cells, 224 pixels.
    const Case cases[] = {
        {"a row cleared under three rows, 112-pixel cells", rows4(), 0, 3, false},
        {"a column's lower half cleared, 56-pixel cells", ViewRig::level("01230123\n12301230\n23012301\n30123012\n"
                                                                          "01230123\n02301230\n03012301\n00123012", 4), 0, 7, false},
        {"lifted tiles over a cleared row", rows4(), 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewRig rig(c.level);
        auto& bv = rig.v().boardView();
        // Lifts the top row first; the tap then clears the row beneath it, so the lifted tiles are
        // the ones that fall.
        if (c.lift) bv.forceGroupTileClickContainingTileAt(0, 0, true);
        ASSERT_TRUE(rig.v().tap(c.col, c.row));
        ASSERT_TRUE(rig.v().settle());
        // The position has to hold over further frames as well, not only in the one in which the
        // board came to rest.
        rig.v().frames(30);
        const double d = rig.v().board().grid().properties().tileDiameter;
        int checked = 0;
        for (const auto& v : bv.tileViews()) {
            auto* t = v->tile();
            // The list still holds the views of cleared tiles, which have no cell to stand at.
            if (!v->parent() || !t || t->destroyed()) continue;
            ++checked;
            // Compared exactly and without a tolerance: an offset of a pixel or two, which the
            // rules allow, must not be visible.
            EXPECT_EQ(v->x(), float(t->col() * d)) << t->col() << "," << t->row();
            EXPECT_EQ(v->y(), float(t->row() * d)) << t->col() << "," << t->row();
        }
        // Every tile of the model must have been checked, so the skip above cannot hide a missing
        // view.
        EXPECT_EQ(checked, int(rig.v().board().grid().tiles().size()));
    }
}

TEST(BoardView, ThePlacematCoversPlayableCellsAndSeeds) {
    std::string layout;
    for (int r = 0; r < 9; ++r) layout += std::string(r ? "\n" : "") + "001122330";
    ViewRig full(ViewRig::level(layout, 4));
    auto* mat = full.v().boardView().background()->placemat();
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->numChildren(), 81);
    const auto square = mat->getChildAt(0)->getBounds(mat);
    EXPECT_FLOAT_EQ(square.width, 55);
    EXPECT_FLOAT_EQ(square.height, 55);
    const auto b = mat->getBounds(&full.v().boardView());
    // The mat starts 3 pixels before the board's corner at (16, 112). Nine evenly spaced squares
    // of 55 span 447 when they start 49 apart, since 8 x 49 + 55 = 447, so neighbours overlap by 6
    // pixels.
    EXPECT_FLOAT_EQ(b.x, 13);
    EXPECT_FLOAT_EQ(b.y, 109);
    EXPECT_FLOAT_EQ(b.width, 447);
    EXPECT_FLOAT_EQ(b.height, 447);
    auto* img = dynamic_cast<platform::scene::Image*>(mat->getChildAt(0));
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->color(), 0u);
    EXPECT_FLOAT_EQ(img->alpha(), 0.86f);

    // Sixteen cells less the one hole leave fifteen squares.
    ViewRig holes(ViewRig::level("0#I0\n0000\n1111\n2222", 3));
    EXPECT_EQ(holes.v().boardView().background()->placemat()->numChildren(), 15) << "the hole has no square, the seed has";
}

TEST(BoardView, TheBoardDrawsInOneRunAtRestAndStaysWithinEightWithTwentyBursts) {
    std::string layout;
    for (int r = 0; r < 9; ++r) layout += std::string(r ? "\n" : "") + "001122330";
    ViewRig rig(ViewRig::level(layout, 4, "<_gGlassSpaces>sSsSsSsSs\nSsSsSsSsS</_gGlassSpaces>"));
    rig.v().settle();
    EXPECT_LE(drawCalls(rig), 3);
    // A second frame, held to a stricter bound: the first one after settling may take up to three
    // calls, this one must be a single run with tiles and glass together.
    EXPECT_EQ(drawCalls(rig), 1);
    auto& m = rig.v().effects();
    const char* colours[] = {"green", "blue", "yellow", "purple", "red"};
    // Twenty tile bursts over rows 0 to 2 in five colours, plus twenty star effects on row 2, all
    // started on the same frame. The draw calls must not grow with their number.
    for (int i = 0; i < 20; ++i) {
        m.particles()->createTileBreakEffect(m.cellCenterX(i % 9), m.cellCenterY(i / 9), colours[i % 5]);
        m.createStarsEffect(m.cellCenterX(i % 9), m.cellCenterY(2));
    }
    // Moves the clock on so that the effects are under way when the frame is measured.
    ViewRig::advanceClock(0.1);
    EXPECT_LE(drawCalls(rig), 8);
}

TEST(BoardView, ALevelTakenDownMidMoveLeavesNothingToRun) {
    ViewRig rig(ViewRig::level("0000\n1111\n2hI2\n3333", 4, "<_gGlassSpaces>sSsS</_gGlassSpaces>"));
    auto* tile = rig.v().board().grid().getTileAt(0, 1);
    tile->makeIntoPotentialPowerup(model::powerups::PowerupType::Row | model::powerups::PowerupType::Bomb);
    rig.v().tap(0, 0);
    // Five frames after the tap the move is still running. The trigger, the reshuffle and the
    // powerup effect below add more pending work before the level goes.
    rig.v().frames(5);
    rig.v().board().grid().getTileAt(3, 3)->setTriggerEffect(true);
    rig.v().board().grid().getTileAt(2, 3)->reshuffled();
    rig.v().effects().createPowerupEffect(tile);
    // Destroys the level as a whole, model and views together. The test after this one takes down
    // the views alone.
    rig.viewer.reset();
    // Both clocks go on with nothing of the level left on them.
    for (int i = 0; i < 120; ++i) platform::tween::Juggler::main().advanceTime(1.0 / 60);
    EXPECT_EQ(platform::tween::Juggler::main().delayedCallCount(), 0u);
}

TEST(BoardView, ViewsAndEffectsDisposedMidMoveAreNotReachedByTheModelOrTheClock) {
    ViewRig rig(ViewRig::level("0000\n1111\n2h22\n3333", 4, "<_gGlassSpaces>sSsS</_gGlassSpaces>"));
    auto* tile = rig.v().board().grid().getTileAt(0, 1);
    tile->makeIntoPotentialPowerup(model::powerups::PowerupType::Row | model::powerups::PowerupType::Col);
    rig.v().tap(0, 0);
    rig.v().frames(3);
    rig.v().effects().createPowerupEffect(tile);
    rig.v().board().grid().getTileAt(3, 3)->setTriggerEffect(true);
    // Held weakly, so that the test itself does not keep the board view alive.
    std::weak_ptr<platform::scene::DisplayObject> gone = rig.v().boardView().shared();
    // The game panel goes first: its views and effects are taken down while the board keeps its move.
    rig.v().boardView().removeFromParent();
    rig.v().boardView().dispose();
    // The effects go after the board view and in the middle of their run, while the model is left
    // as it is.
    rig.v().effects().dispose();
    for (int i = 0; i < 90; ++i) {
        // The model goes on ticking and changing tiles whose views are gone, and the tween clock
        // and the render pass run beside it, so a listener left behind on any of the three would
        // be reached.
        rig.v().registry().updateLogic(33);
        platform::tween::Juggler::main().advanceTime(1.0 / 60);
        rig.v().registry().render(0.5);
    }
    EXPECT_TRUE(rig.v().registry().views().empty()) << "every view left the render registry";
    EXPECT_FALSE(gone.expired()) << "the viewer still holds it; only its parts are gone";
}

}  // namespace
}  // namespace zintaro::gameplay::view::board
