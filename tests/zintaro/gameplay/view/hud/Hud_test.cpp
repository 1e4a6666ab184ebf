// The HUD layer (level, score, moves counter, pause button) and the score
// meter on the real board model at both texture sets: what shows where on the
// design canvas, how they follow the score and the moves, the star pops and
// their bursts, the pause request, and the faults of short threshold lists.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ui/components/textfield/QovTextField.h"
#include "platform/scene/Touch.h"
#include "platform/tween/Juggler.h"
#include "support/HudRig.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/grid/GridProperties.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/core/GuiEvent.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/SimpleAnimatedSprite.h"
#include "zintaro/gameplay/view/gui/GuiLayer.h"
#include "zintaro/gameplay/view/gui/MovesCounterView.h"
#include "zintaro/gameplay/view/gui/ScoreMeter.h"

namespace zintaro::gameplay::view::gui {
namespace {

using testsupport::HudRig;
using GameEvent = ::zintaro::gameplay::board::events::GameEvent;
using platform::scene::Rectangle;
constexpr double FRAME = 1.0 / 60;

// A checkerboard: no two neighbours share a colour, so it holds no pair to tap. Tests that make a
// move bring their own layout.
const std::string GRID = "0101\n1010\n0101\n1010";
const std::string STARS = "<StarThresholds><ST_1>10</ST_1><ST_2>50</ST_2><ST_3>100</ST_3></StarThresholds>";

// The extra argument goes into the level as raw XML. Results can be joined end to end to give
// several levels, as the comma test does.
std::string levelWith(const std::string& extra, const std::string& layout = GRID) {
    return HudRig::level(layout, HudRig::colour(0) + HudRig::colour(1), extra);
}

::zintaro::gameplay::board::score::ScoreAggregator& score() { return game::settings::DataAccessor::instance().scoreAggregator(); }

// Where a display object lies on the 480 x 740 design canvas.
Rectangle onCanvas(HudRig& rig, const platform::scene::DisplayObject& o) {
    // Measuring against the content layer takes out the window's scale and the texture set's, so
    // the same numbers serve for r = 1 and r = 2.
    return o.getBounds(&rig.v().board().content());
}

TEST(GuiLayer, ItsPartsLieWhereTheDesignPutsThemOnBothTextureSets) {
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        HudRig rig(r, levelWith("<_nMovesAllowed>12</_nMovesAllowed>"));
        auto& gui = rig.v().gui();
        const Rectangle level = onCanvas(rig, *gui.levelLabel());
        EXPECT_NEAR(level.x, 16, 0.01);
        EXPECT_NEAR(level.bottom(), 730, 0.01);
        EXPECT_NEAR(level.width, 480, 0.01);
        const Rectangle scoreBox = onCanvas(rig, *gui.scoreLabel());
        EXPECT_NEAR(scoreBox.x, 20, 0.01);
        EXPECT_NEAR(scoreBox.bottom(), 612, 0.01);
        // This is the size of the text box, not of the glyphs: 20 + 500 reaches past the 480
        // canvas.
        EXPECT_NEAR(scoreBox.width, 500, 0.01);
        auto* counter = gui.movesCounterView();
        const Rectangle plate = onCanvas(rig, *counter->plate());
        EXPECT_NEAR(plate.x + plate.width / 2, 74, 0.01);
        EXPECT_NEAR(plate.y, 42, 0.01);
        // 108 wide around a middle of 74, so the plate starts at 20, in line with the score box.
        EXPECT_NEAR(plate.width, 90 * 1.2, 0.01) << "the plate at 1.2 of its design size";
        const Rectangle header = onCanvas(rig, *counter->headerLabel());
        EXPECT_NEAR(header.x + header.width / 2, 77, 0.01);
        EXPECT_NEAR(header.y + header.height / 2, 38, 0.01);
        EXPECT_EQ(counter->headerLabel()->text(), "MOVES");
        EXPECT_EQ(counter->countLabel()->text(), "12");
        EXPECT_EQ(gui.levelLabel()->text(), "Level 1");
        EXPECT_FLOAT_EQ(gui.levelLabel()->alpha(), 0.7f);
        EXPECT_EQ(gui.scoreLabel()->text(), "0");
        // The pause button: 40 x 40 on the canvas, in its top-right corner.
        const Rectangle pause = onCanvas(rig, *gui.pauseButton());
        EXPECT_NEAR(pause.right(), 472, 0.01);
        EXPECT_NEAR(pause.y, 0, 0.01);
        EXPECT_NEAR(pause.width, 40, 0.01);
        EXPECT_EQ(gui.pauseButton()->name(), "pauseButton");
    }
}

TEST(GuiLayer, TheScoreShowsWithCommasAndTheLevelCountsFromOne) {
    struct Case {
        std::function<void()> add;
        const char* shown;
    };
    // The totals run on from case to case, so the order matters. A party bomb unit gives 101
    // points here: 9 make 909, and 114 make 11,514 on top of 1,000. The step from 999 to 1,000 is
    // where the first comma appears.
    const std::vector<Case> cases = {
        {[] { score().addPartyBombScore(9); }, "909"},        // 909
        {[] { score().addOriginalMatchScore(6); }, "969"},    // + 60
        {[] { score().addOriginalMatchScore(5); }, "999"},    // + 30
        {[] { score().addOriginalMatchScore(1); }, "1,000"},  // + 1
        {[] { score().addPartyBombScore(114); }, "12,514"},
    };
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        // Three levels are joined and index 2 is opened, which the label has to show as 3.
        HudRig rig(r, levelWith("") + levelWith("") + levelWith(""), 2);
        auto& gui = rig.v().gui();
        EXPECT_EQ(gui.levelLabel()->text(), "Level 3");
        for (const auto& c : cases) {
            c.add();
            EXPECT_EQ(gui.scoreLabel()->text(), c.shown);
        }
    }
}

TEST(GuiLayer, APausePressPlaysOneClickAndAsksForThePauseOnce) {
    HudRig rig(2, levelWith(""), 0, 1080, 1920);
    int requests = 0;
    auto& bus = rig.v().board().bus();
    auto key = bus.addSceneEventListener(::zintaro::gameplay::core::GuiEvent::PauseButtonActivated,
                                         [&](platform::events::Event&) { ++requests; });
    auto* button = rig.v().gui().pauseButton();
    // Bounds against nullptr are in stage coordinates, the ones handleTouch() is given, so the
    // press lands on the button whatever the window's scale.
    const Rectangle area = button->getBounds(nullptr);
    auto& stage = rig.v().board().stage();
    const float x = area.x + area.width / 2, y = area.y + area.height / 2;
    stage.handleTouch(platform::scene::TouchPhase::Began, x, y);
    stage.handleTouch(platform::scene::TouchPhase::Ended, x, y);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(rig.sounds.count("ButtonClick"), 1);
    // The listener holds a reference to requests, which is destroyed before the rig. Left in
    // place, it would write to a dead variable if the event were sent while the rig shuts down.
    bus.removeSceneEventListener(::zintaro::gameplay::core::GuiEvent::PauseButtonActivated, key);
}

TEST(GuiLayer, ThePauseButtonKeepsToTheScreensTopRightCorner) {
    struct Case {
        int width, height, set;
    };
    // The canvas's own shape, then wider and taller windows, so that either side can be the one
    // that limits the scale.
    for (const Case& c : {Case{480, 740, 1}, Case{1200, 740, 1}, Case{480, 1200, 1}, Case{1080, 1920, 2},
                          Case{2400, 1480, 2}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        HudRig rig(c.set, levelWith(""), 0, c.width, c.height);
        // The tighter side sets the scale. For 1080 x 1920 that is min(2.25, 2.59) = 2.25, so the
        // button is 90 wide and ends at 1062. For 1200 x 740 it is 1 and the button ends at 1192,
        // so it follows the screen's edge and not the canvas's.
        const float fit = std::min(c.width / 480.0f, c.height / 740.0f);
        const Rectangle onStage = rig.v().gui().pauseButton()->getBounds(nullptr);
        EXPECT_NEAR(onStage.right(), c.width - 8 * fit, 0.05) << "8 design pixels from the right edge";
        EXPECT_NEAR(onStage.y, 0, 0.05) << "on the top edge";
        EXPECT_NEAR(onStage.width, 40 * fit, 0.05);
    }
}

TEST(ScoreMeter, TheStarMarksStandAtTheirThresholds) {
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        HudRig rig(r, levelWith(STARS));
        auto& meter = rig.v().scoreMeter();
        ASSERT_TRUE(meter.active());
        EXPECT_TRUE(meter.visible());
        const auto& grid = rig.v().board().board().grid().properties();
        EXPECT_FLOAT_EQ(meter.x(), 22);
        // The bar hangs 10 below the grid, so its place on the canvas depends on the level's
        // layout.
        EXPECT_FLOAT_EQ(meter.y(), float(grid.gridBottomY() + 10));
        // A mark stands at threshold / third threshold * 428 + 2 within the meter: 10 of 100 gives
        // 42.8 + 2 = 44.8, 50 gives 216 and 100 gives 430.
        const float marks[] = {44.8f, 216, 430};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(meter.emptyStar(i)->x(), marks[i], 1e-4);
            EXPECT_NEAR(meter.filledStar(i)->x(), marks[i], 1e-4);
            EXPECT_TRUE(meter.emptyStar(i)->visible());
            EXPECT_FALSE(meter.filledStar(i)->visible());
            // Design size on both sets: 32 x 32.
            EXPECT_NEAR(meter.emptyStar(i)->width(), 32, 1e-4);
        }
        EXPECT_DOUBLE_EQ(meter.fillWidth(), 0);
    }
}

// The first mark, at 60 / 2900 * 428 + 2 or about 10.9 in the meter, comes down where the score
// text starts. The scores add up on one rig, so ever longer texts are held against the same bar.
TEST(GuiLayer, TheScoreStandsUnderTheBarClearOfItsMarksHoweverLowTheFirstThresholdAndLongTheScore) {
    // A first threshold at 2 % of the third puts its mark at the left end of the bar, where the score starts.
    const std::string lowFirst = "<StarThresholds><ST_1>60</ST_1><ST_2>1100</ST_2><ST_3>2900</ST_3></StarThresholds>";
    // From "0" to six digits.
    const std::vector<std::function<void()>> cases = {
        [] {},
        [] { score().addOriginalMatchScore(4); },
        [] { score().addPartyBombScore(12); },
        [] { score().addPartyBombScore(1234); },
    };
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        HudRig rig(r, levelWith(lowFirst));
        auto& gui = rig.v().gui();
        auto& meter = rig.v().scoreMeter();
        const auto& content = rig.v().board().content();
        const Rectangle back = onCanvas(rig, *meter.bar()->getChildAt(0));
        const Rectangle firstMark = onCanvas(rig, *meter.emptyStar(0));
        // Makes sure the level really brings mark and score together; without that the checks
        // below would prove little.
        ASSERT_LT(firstMark.x, 20 + 10) << "the first mark starts where the score does";
        for (const auto& add : cases) {
            add();
            const std::string shown = gui.scoreLabel()->text();
            // The glyphs on the canvas.
            const auto glyphs = gui.scoreLabel()->textBounds();
            // textBounds() can come back empty, and the next line reads through it.
            ASSERT_TRUE(glyphs);
            // The glyph box is in the label's own coordinates; going by way of the stage brings it
            // onto the canvas, where the bar was measured.
            const auto topLeft = content.globalToLocal(gui.scoreLabel()->localToGlobal({glyphs->x, glyphs->y}));
            EXPECT_NEAR(topLeft.x, 20, 4) << shown;
            EXPECT_GE(topLeft.y, back.bottom() - 0.5) << shown << " reaches into the bar";
        }
    }
}

TEST(ScoreMeter, AScoreJumpPopsTheStarsItPassesEachWithItsBurst) {
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        HudRig rig(r, levelWith(STARS));
        auto& meter = rig.v().scoreMeter();
        // Serves as an index too: new systems are expected behind those already there, so
        // bursts[before] belongs to the first star.
        const auto before = rig.systemsOf("stars").size();
        // One step passes two thresholds, 10 and 50, and stays under 100, so two stars have to pop
        // together.
        score().addOriginalMatchScore(6);  // 0 -> 60
        EXPECT_TRUE(meter.reached(0));
        EXPECT_TRUE(meter.reached(1));
        EXPECT_FALSE(meter.reached(2));
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(meter.filledStar(i)->visible());
            // The pop's starting state, before a frame has run: invisible and four times the
            // design size. Art of set r is shown at scale 1 / r, hence 4 / r here and 1 / r once
            // the pop is over.
            EXPECT_FLOAT_EQ(meter.filledStar(i)->alpha(), 0);
            EXPECT_FLOAT_EQ(meter.filledStar(i)->scaleX(), 4.0f / float(r));
        }
        EXPECT_EQ(rig.systemsOf("stars").size(), before) << "the bursts wait for the next frame";
        platform::tween::Juggler::main().advanceTime(FRAME);
        auto bursts = rig.systemsOf("stars");
        ASSERT_EQ(bursts.size(), before + 2);
        const float y = meter.y() + 3;
        // A burst sits on its mark: the meter's own x of 22 plus the mark's place inside it.
        EXPECT_FLOAT_EQ(bursts[before]->emitterX(), 22 + 44.8f);
        EXPECT_FLOAT_EQ(bursts[before + 1]->emitterX(), 22 + 216.0f);
        for (size_t i = before; i < bursts.size(); ++i) {
            EXPECT_FLOAT_EQ(bursts[i]->emitterY(), y);
            EXPECT_NE(bursts[i]->parent(), nullptr);
        }
        HudRig::advanceClock(0.1);
        EXPECT_NEAR(meter.fillWidth(), 256.8, 1e-6) << "60 of 100 of 428, in 0.1 s";
        HudRig::advanceClock(1);
        EXPECT_FLOAT_EQ(meter.filledStar(0)->alpha(), 1);
        EXPECT_FLOAT_EQ(meter.filledStar(1)->scaleX(), 1.0f / float(r));
        // The same score again pops nothing more.
        score().addPowerupActivatedScore(0, 0);
        HudRig::advanceClock(0.2);
        EXPECT_EQ(rig.systemsOf("stars").size(), before + 2);
        // Far above the third threshold the fill stops at the full bar.
        score().addPartyBombScore(10);
        // 1,010 more points make 1,070. Without the stop at the full bar that would be a fill of
        // about 4,580.
        HudRig::advanceClock(0.2);
        EXPECT_DOUBLE_EQ(meter.fillWidth(), 428);
        EXPECT_TRUE(meter.reached(2));
    }
}

// Fill and marks are shares of the third threshold, so a list that is too short, or a third of 0
// or less, leaves nothing to measure by. The meter then has to stay inactive, with no pops and no
// bursts.
TEST(ScoreMeter, WithoutThreeUsableThresholdsItStaysHiddenAndIgnoresTheScore) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no thresholds", ""},
        {"two thresholds", "<StarThresholds><ST_1>10</ST_1><ST_2>50</ST_2></StarThresholds>"},
        {"a third of 0", "<StarThresholds><ST_1>0</ST_1><ST_2>0</ST_2><ST_3>0</ST_3></StarThresholds>"},
        {"a negative third", "<StarThresholds><ST_1>10</ST_1><ST_2>50</ST_2><ST_3>-5</ST_3></StarThresholds>"},
    };
    for (const auto& [what, thresholds] : cases) {
        SCOPED_TRACE(what);
        HudRig rig(1, levelWith(thresholds));
        auto& meter = rig.v().scoreMeter();
        EXPECT_FALSE(meter.active());
        EXPECT_FALSE(meter.visible());
        const auto before = rig.systemsOf("stars").size();
        score().addOriginalMatchScore(8);
        HudRig::advanceClock(0.5);
        // A division by a third threshold of 0 would show up here as infinity or NaN.
        EXPECT_TRUE(std::isfinite(meter.fillWidth()));
        EXPECT_EQ(rig.systemsOf("stars").size(), before);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(meter.reached(i));
    }
}

// Bursts wait for the frame after the score, as the score jump test shows. Destroying the meter in
// that gap checks that the waiting start is dropped and does not reach a destroyed meter.
TEST(ScoreMeter, AMeterDestroyedBeforeItsBurstsStartNeitherBurstsNorBreaks) {
    HudRig rig(1, levelWith(STARS));
    const auto before = rig.systemsOf("stars").size();
    score().addOriginalMatchScore(6);
    rig.v().scoreMeter().destroy();
    HudRig::advanceClock(0.5);
    EXPECT_EQ(rig.systemsOf("stars").size(), before);
    // No expectation follows: the step passes if the score change does not reach the destroyed
    // meter and crash.
    score().addOriginalMatchScore(9);  // no listener is left
}

TEST(MovesCounterView, TheCounterFollowsTheMovesLeftAndBurstsForBoughtMoves) {
    // Two groups to tap, apart: columns 0 and 2 hold pairs.
    const std::string layout = "0101\n0101\n1010\n1010";
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        // One move is allowed, so a single tap brings the counter to 0 and the purchases start
        // from there.
        HudRig rig(r, levelWith("<_nMovesAllowed>1</_nMovesAllowed>", layout));
        auto& v = rig.v();
        auto* counter = v.gui().movesCounterView();
        EXPECT_EQ(counter->countLabel()->text(), "1");
        v.board().frames(3);
        ASSERT_TRUE(v.board().tap(0, 0));
        v.board().settle();
        EXPECT_EQ(counter->countLabel()->text(), "0");
        const auto before = rig.systemsOf("stars").size();
        for (int bought = 1; bought <= 2; ++bought) {
            v.board().bus().dispatchSceneEventWith(GameEvent::ADD_EXTRA_MOVES, platform::data::Value::map({{"moves", 5}}));
            // Bought moves are added to those left and do not replace them: 0 + 5, then 5 + 5.
            EXPECT_EQ(counter->countLabel()->text(), std::to_string(5 * bought));
            auto bursts = rig.systemsOf("stars");
            ASSERT_EQ(bursts.size(), before + size_t(bought)) << "one burst per purchase";
            // Over the middle of the plate, on the design canvas.
            EXPECT_NEAR(bursts.back()->emitterX(), 74, 0.01);
            // The plate's design height of 64 at 1.2 is 76.8; half of that below the top at 42
            // gives 80.4.
            EXPECT_NEAR(bursts.back()->emitterY(), 42 + 64 * 1.2 / 2, 0.01);
        }
        EXPECT_TRUE(counter->visible());
    }
}

// A limit of -1 stands for no limit. A move is still counted down, from -1 to -2, and the checks
// after the tap show that this update does not bring the counter back.
TEST(MovesCounterView, ALevelWithoutAMoveLimitHidesTheCounterForGood) {
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        HudRig rig(r, levelWith("<_nMovesAllowed>-1</_nMovesAllowed>", "0101\n0101\n1010\n1010"));
        auto& v = rig.v();
        auto* counter = v.gui().movesCounterView();
        EXPECT_FALSE(counter->visible());
        EXPECT_FALSE(counter->headerLabel()->visible());
        v.board().frames(3);
        ASSERT_TRUE(v.board().tap(0, 0));
        v.board().settle();
        EXPECT_EQ(counter->countLabel()->text(), "-2") << "the hidden label goes on changing";
        EXPECT_FALSE(counter->visible());
        EXPECT_FALSE(counter->headerLabel()->visible());
    }
}

TEST(MovesCounterView, EachFireEventAddsAnOverlappingFireThatGoesWithTheCounter) {
    for (int r : {1, 2}) {
        SCOPED_TRACE("r = " + std::to_string(r));
        HudRig rig(r, levelWith("<_nMovesAllowed>8</_nMovesAllowed>"));
        auto& v = rig.v();
        auto* counter = v.gui().movesCounterView();
        auto& effects = v.board().effects();
        // The size is compared with this starting value because the effects manager may already
        // hold other animations.
        const size_t listed = effects.animations().size();
        v.board().bus().dispatchSceneEventWith(GameEvent::ADD_MOVES_IN_FIRE_EFFECT);
        v.board().bus().dispatchSceneEventWith(GameEvent::ADD_MOVES_IN_FIRE_EFFECT);
        auto* fire = counter->fireContainer();
        ASSERT_EQ(fire->numChildren(), 2);
        for (int i = 0; i < 2; ++i) {
            auto* a = dynamic_cast<effects::SimpleAnimatedSprite*>(fire->getChildAt(i));
            ASSERT_TRUE(a);
            EXPECT_TRUE(a->loop());
            EXPECT_FLOAT_EQ(a->x(), 0);
            // The offset grows with the texture set: 16 on set 1 and 32 on set 2 are the same
            // place in the design.
            EXPECT_FLOAT_EQ(a->y(), 16.0f * float(r));
        }
        EXPECT_EQ(effects.animations().size(), listed + 2) << "still advanced by the effects manager";
        // The frames move with the logic ticks.
        auto* first = dynamic_cast<effects::SimpleAnimatedSprite*>(fire->getChildAt(0));
        const int frame = first->currentFrame();
        v.board().frames(6);
        EXPECT_NE(first->currentFrame(), frame);
        // Taken off the display list first, then destroyed. The pointers counter, fire and first
        // must not be used after this, as those parts go with the layer.
        v.gui().removeFromParent();
        v.gui().destroy();
        EXPECT_EQ(effects.animations().size(), listed) << "given back with the counter";
    }
}

}  // namespace
}  // namespace zintaro::gameplay::view::gui
