// The tutorial on the real level screen of the booted app: the package's
// tutorial levels on the game panel with its board, tutorial controller and
// overlay, taps through the stage's touch path, the main loop's clocks. What
// each level's instructions let through to the board, how each one closes, and
// that an instruction still up when the level goes touches nothing afterwards.
#include <gtest/gtest.h>

#include <cmath>

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/storage/StorageManagerLocalStore.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "support/ScreenRig.h"
#include "zintaro/game/panels/GamePanel.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/EventBusConstants.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/core/GameplayController.h"
#include "zintaro/gameplay/core/IFueController.h"
#include "zintaro/gameplay/view/board/tiles/TileView.h"
#include "zintaro/gameplay/view/fue/FueCalloutArrow.h"
#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"
#include "zintaro/gameplay/view/fue/FueNarrator.h"
#include "zintaro/gameplay/view/fue/FueView.h"

using platform::scene::TouchPhase;
using testsupport::ScreenRig;
using zintaro::game::settings::DataAccessor;
using zintaro::game::settings::EventBusConstants;
using Answer = platform::runtime::BoardCells::Answer;

namespace {

zintaro::gameplay::view::fue::FueInstructionBaseView* instruction(ScreenRig& rig) {
    return rig.panel() && rig.panel()->fueView() ? rig.panel()->fueView()->currentInstruction() : nullptr;
}

std::string shownView(ScreenRig& rig) {
    auto* view = instruction(rig);
    return view ? std::string(view->viewName()) : std::string("none");
}

int movesLeft(ScreenRig& rig) { return rig.gameplay().board()->movesCounter().movesLeft(); }

// The cells whose tile views lie above the overlay, in order.
std::vector<std::pair<int, int>> lifted(ScreenRig& rig) {
    std::vector<std::pair<int, int>> out;
    for (const auto& child : rig.panel()->tilesOverFueLayer()->children()) {
        auto* view = dynamic_cast<zintaro::gameplay::view::board::tiles::TileView*>(child.get());
        if (view && view->tile()) out.emplace_back(view->tile()->col(), view->tile()->row());
    }
    return out;
}

bool metersLifted(ScreenRig& rig) {
    auto* row = rig.panel()->powerupMetersView();
    return row && row->parent() == rig.panel()->uiOverFueLayer();
}

// A tap on the narrator's bubble (the centre of its bounds on the stage).
void tapBubble(ScreenRig& rig) {
    auto* view = instruction(rig);
    ASSERT_NE(view, nullptr);
    const auto b = view->narrator()->getBounds(nullptr);
    rig.touch(TouchPhase::Began, b.x + b.width / 2, b.y + b.height / 2);
    rig.touch(TouchPhase::Ended, b.x + b.width / 2, b.y + b.height / 2);
}

// A tap at a cell's centre, whatever lies above the board there.
void tapAtCell(ScreenRig& rig, int col, int row) {
    float x = 0, y = 0;
    ASSERT_EQ(rig.boot().stage().locateCell(col, row, x, y), Answer::Ready);
    rig.touch(TouchPhase::Began, x, y);
    rig.touch(TouchPhase::Ended, x, y);
}

// Opens the level (index) and taps the goal banner away where there is one; the tutorial step starts.
void open(ScreenRig& rig, int index) {
    rig.enter(index, 1);
    rig.play(1.3);
    if (index > 0) {
        float x = 0, y = 0;
        ASSERT_TRUE(rig.boot().stage().locateNamed("GoalPanel", x, y));
        rig.touch(TouchPhase::Began, x, y);
        rig.touch(TouchPhase::Ended, x, y);
        rig.play(2);  // the banner goes (0.9 s), the instruction pops in and its gate opens (0.6 s)
    }
}

}  // namespace

TEST(FueInstructionFlow, LevelOneLetsOnlyTheLiftedGroupsPlayAndItsLastInstructionEndsTheLevel) {
    ScreenRig rig;
    open(rig, 0);
    EXPECT_EQ(shownView(rig), "Level1InstructionView");
    EXPECT_EQ(lifted(rig), (std::vector<std::pair<int, int>>{{3, 3}, {3, 4}, {4, 3}, {4, 4}}));
    EXPECT_FALSE(metersLifted(rig));
    const int before = movesLeft(rig);
    // A tap outside the lifted group lands on the scrim: no move, the instruction stays.
    for (auto [c, r] : std::vector<std::pair<int, int>>{{0, 0}, {7, 7}, {5, 0}}) {
        tapAtCell(rig, c, r);
        rig.play(0.8);
        EXPECT_EQ(movesLeft(rig), before) << c << " " << r;
        EXPECT_EQ(shownView(rig), "Level1InstructionView");
    }
    // The group's move closes it; when the move has ended the second lifts the corner's group and the meters.
    ASSERT_EQ(rig.tapCell(3, 3), Answer::Ready);
    EXPECT_EQ(shownView(rig), "none");
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(shownView(rig), "Level1InstructionPowerupView");
    EXPECT_EQ(lifted(rig), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}}));
    EXPECT_TRUE(metersLifted(rig));
    tapAtCell(rig, 5, 0);  // under the scrim
    rig.play(0.8);
    EXPECT_EQ(movesLeft(rig), before - 1);
    ASSERT_EQ(rig.tapCell(0, 0), Answer::Ready);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(shownView(rig), "none");
    EXPECT_EQ(lifted(rig), (std::vector<std::pair<int, int>>{}));
    // The yellow group at (5, 0) fills the meter: the last instruction comes at the move's end.
    ASSERT_EQ(rig.tapCell(5, 0), Answer::Ready);
    for (int i = 0; i < 100 && shownView(rig) == "none"; ++i) rig.play(0.05);
    ASSERT_EQ(shownView(rig), "Level1InstructionPowerupFilledView");
    // Taps count 0.6 s after it appeared: one at 0.5 s does nothing, one at 0.7 s ends the level.
    rig.play(0.5);
    tapBubble(rig);
    EXPECT_EQ(shownView(rig), "Level1InstructionPowerupFilledView");
    EXPECT_TRUE(rig.appRequests.empty());
    rig.play(0.2);
    tapBubble(rig);
    ASSERT_FALSE(rig.appRequests.empty());
    EXPECT_EQ(rig.appRequests.front(), "LevelsSelectState");
    EXPECT_FALSE(rig.inLevel());
    rig.frames(40);
    // The first level's best score reached the store on SQLite: level 2 is playable.
    core::storage::StorageManagerLocalStore store("zintaroSO", "/", rig.boot().dataDir());
    EXPECT_GT(store.loadData("highScore_level0").asNumber(), 0);
    EXPECT_TRUE(DataAccessor::instance().levelSystem()->levels()[1].isPlayableLevel);
}

TEST(FueInstructionFlow, OneTapClosesOneInstruction) {
    // Level 2: the tap that closes the first brings the second, which that tap does not close;
    // the second stays up (its scrim is clear but takes the board's taps) until the next tap.
    ScreenRig rig;
    open(rig, 1);
    ASSERT_EQ(shownView(rig), "Level2InstructionView");
    EXPECT_TRUE(metersLifted(rig));
    tapBubble(rig);
    EXPECT_EQ(shownView(rig), "Level2InstructionGoalView");
    EXPECT_FLOAT_EQ(instruction(rig)->scrim()->alpha(), 0.f);
    const int before = movesLeft(rig);
    rig.play(2);
    EXPECT_EQ(shownView(rig), "Level2InstructionGoalView");
    tapAtCell(rig, 2, 2);
    EXPECT_EQ(shownView(rig), "none");
    EXPECT_EQ(movesLeft(rig), before);  // the closing tap made no move
    rig.play(1);
}

TEST(FueInstructionFlow, SingleRemarksCloseOnATapAndOnlyThenLetTheBoardPlay) {
    struct Case {
        int index;
        const char* view;
        bool scrim;
    };
    for (const Case& c : {Case{2, "Level3InstructionView", true}, Case{13, "Level14InstructionView", false},
                          Case{32, "Level33InstructionView", false}}) {
        SCOPED_TRACE(c.view);
        ScreenRig rig;
        open(rig, c.index);
        ASSERT_EQ(shownView(rig), c.view);
        EXPECT_NEAR(instruction(rig)->scrim()->alpha(), c.scrim ? 0.6 : 0.0, 1e-3);
        EXPECT_TRUE(instruction(rig)->scrim()->visible());
        const int before = movesLeft(rig);
        tapAtCell(rig, 1, 1);  // taken by the scrim: it closes the remark and makes no move
        EXPECT_EQ(shownView(rig), "none");
        rig.play(0.8);
        EXPECT_EQ(movesLeft(rig), before);
    }
}

TEST(FueInstructionFlow, LevelSevenRefusesMovesWhileItsWaitIsUpAndTheControllerClosesItThroughTheGate) {
    ScreenRig rig;
    open(rig, 6);
    ASSERT_EQ(shownView(rig), "Level7InstructionView");
    tapBubble(rig);
    ASSERT_EQ(shownView(rig), "Level7InstructionWaitPowerupsFillView");
    EXPECT_TRUE(metersLifted(rig));
    EXPECT_TRUE(lifted(rig).empty());
    const int before = movesLeft(rig);
    auto* board = rig.gameplay().board();
    auto* fue = board->fueController();
    ASSERT_NE(fue, nullptr);
    EXPECT_FALSE(fue->allowUsePowerUp());
    tapAtCell(rig, 3, 3);  // inside the gate: neither a move nor a close
    rig.play(0.3);
    EXPECT_EQ(movesLeft(rig), before);
    EXPECT_EQ(shownView(rig), "Level7InstructionWaitPowerupsFillView");
    // Two meters fill once the gate has opened: the controller asks for the close once.
    rig.play(0.5);
    EXPECT_EQ(shownView(rig), "Level7InstructionWaitPowerupsFillView");
    fue->powerupBarFilled();
    EXPECT_EQ(shownView(rig), "Level7InstructionWaitPowerupsFillView");
    fue->powerupBarFilled();
    EXPECT_EQ(shownView(rig), "none");
    EXPECT_TRUE(fue->allowUsePowerUp());
    ASSERT_TRUE(rig.settle());
}

TEST(FueInstructionFlow, AnInstructionUpWhenTheLevelGoesTouchesNothingAfterwards) {
    struct Case {
        const char* name;
        int index;
        bool back;  // true: Back leaves the level; false: the level's end inside the close
    };
    for (const Case& c : {Case{"Back on level 1's first instruction", 0, true},
                          Case{"Back on level 2's instruction with its arrow", 1, true},
                          Case{"level 1's end inside the close", 0, false}}) {
        SCOPED_TRACE(c.name);
        ScreenRig rig;
        open(rig, c.index);
        ASSERT_NE(instruction(rig), nullptr);
        std::weak_ptr<platform::scene::DisplayObject> screen = rig.panel()->shared();
        std::weak_ptr<platform::scene::DisplayObject> narrator = instruction(rig)->narrator()->shared();
        if (c.back) {
            rig.play(0.3);  // the bubble mid pop-in, the arrow mid bounce
            rig.context().getRealization<core::eventbus::IQovEventBus>()->dispatchSceneEventWith(
                EventBusConstants::UI_EVENT_BACK_BUTTON_PRESSED, {}, EventBusConstants::TOPIC_UI);
            ASSERT_FALSE(rig.appRequests.empty());
        } else {
            ASSERT_EQ(rig.tapCell(3, 3), Answer::Ready);
            ASSERT_TRUE(rig.settle());
            ASSERT_EQ(rig.tapCell(0, 0), Answer::Ready);
            ASSERT_TRUE(rig.settle());
            ASSERT_EQ(rig.tapCell(5, 0), Answer::Ready);
            for (int i = 0; i < 100 && shownView(rig) != "Level1InstructionPowerupFilledView"; ++i) rig.play(0.05);
            rig.play(0.7);
            narrator = instruction(rig)->narrator()->shared();
            tapBubble(rig);
            ASSERT_FALSE(rig.appRequests.empty());
        }
        EXPECT_FALSE(rig.inLevel());
        // The narrator's closing and the arrow's bounce run on; they reach nothing that has gone.
        rig.frames(90);
        EXPECT_TRUE(screen.expired());
        EXPECT_TRUE(narrator.expired());
    }
}

TEST(FueInstructionFlow, OnTheLargerTextureSetAnInstructionShowsAtTheSameWindowPlaces) {
    // 480 x 740 takes the 1x set, 960 x 1480 the 2x set: bubble, text, arrows and lifted tiles, halved, lie at the same places.
    struct Place {
        float x, y;
    };
    auto places = [](int width, int height, int index) {
        ScreenRig rig({}, width, height);
        open(rig, index);
        rig.play(1);  // popped in, the arrow back at its anchor
        std::vector<Place> out;
        auto* view = instruction(rig);
        if (!view) return out;
        const float half = float(width) / 480.f;
        auto add = [&out, half](float x, float y) { out.push_back({x / half, y / half}); };
        const auto bubble = view->narrator()->bubble()->getBounds(nullptr);
        add(bubble.x, bubble.y);
        add(bubble.width, bubble.height);
        const auto text = view->narrator()->speechText()->localToGlobal({0, 0});
        add(text.x, text.y);
        for (size_t i = 0; auto* arrow = view->arrowAt(i); ++i) {
            const auto a = arrow->localToGlobal({0, 0});
            add(a.x, a.y);
        }
        for (const auto& child : rig.panel()->tilesOverFueLayer()->children()) {
            const auto b = child->getBounds(nullptr);
            add(b.x + b.width / 2, b.y + b.height / 2);
        }
        // The scrim is sized from the stage and r, so it reaches further at r = 2; it covers the window at both.
        const auto scrim = view->scrim()->getBounds(nullptr);
        EXPECT_LE(scrim.x, 0);
        EXPECT_LE(scrim.y, 0);
        EXPECT_GE(scrim.x + scrim.width, float(width));
        EXPECT_GE(scrim.y + scrim.height, float(height));
        return out;
    };
    for (int index : {0, 1}) {
        SCOPED_TRACE("level " + std::to_string(index + 1));
        const auto one = places(480, 740, index);
        const auto two = places(960, 1480, index);
        ASSERT_FALSE(one.empty());
        ASSERT_EQ(one.size(), two.size());
        for (size_t i = 0; i < one.size(); ++i) {
            EXPECT_NEAR(one[i].x, two[i].x, 1.5) << "place " << i;
            EXPECT_NEAR(one[i].y, two[i].y, 1.5) << "place " << i;
        }
    }
}
