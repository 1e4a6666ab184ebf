// The tutorial on the real level screen of the booted app: the package's
// tutorial levels on the game panel with its board, tutorial controller and
// overlay, taps through the stage's touch path, the main loop's clocks. What
// each level's instructions let through to the board, how each one closes, and
// that an instruction still up when the level goes touches nothing afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/storage/StorageManagerLocalStore.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/runtime/PlayEvents.h"
#include "support/GameProcess.h"
#include "support/ScreenRig.h"
#include "support/TempDir.h"
#include "zintaro/game/panels/GamePanel.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/EventBusConstants.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/fue/FueController.h"
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/grid/Grid.h"
#include "zintaro/gameplay/board/match/MatchRecognizer.h"
#include "zintaro/gameplay/board/match/TileGroupFinder.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/core/GameplayController.h"
#include "zintaro/gameplay/core/IFueController.h"
#include "zintaro/gameplay/view/board/BoardView.h"
#include "zintaro/gameplay/view/board/tiles/TileView.h"
#include "zintaro/gameplay/view/board/tiles/TilePowerupView.h"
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

// The meter row back in the panel's content, below the tutorial overlay (so its scrim darkens it).
bool metersUnderOverlay(ScreenRig& rig) {
    auto* row = rig.panel()->powerupMetersView();
    auto* overlay = rig.panel()->fueView();
    auto* content = overlay ? overlay->parent() : nullptr;
    return row && content && row->parent() == content && content->getChildIndex(row) < content->getChildIndex(overlay);
}

// A tap on the narrator's bubble (the centre of its bounds on the stage).
void tapBubble(ScreenRig& rig) {
    auto* view = instruction(rig);
    ASSERT_NE(view, nullptr);
    const auto b = view->narrator()->getBounds(nullptr);
    rig.touch(TouchPhase::Began, b.x + b.width / 2, b.y + b.height / 2);
    rig.touch(TouchPhase::Ended, b.x + b.width / 2, b.y + b.height / 2);
}

// A tap at a cell's centre, whatever lies above the board there and whether or not a cell step would wait.
void tapAtCell(ScreenRig& rig, int col, int row) {
    auto* view = rig.panel()->boardView();
    const double d = rig.gameplay().board()->grid().properties().tileDiameter;
    const auto at = view->tilesLayer()->localToGlobal({float((col + 0.5) * d), float((row + 0.5) * d)});
    rig.touch(TouchPhase::Began, at.x, at.y);
    rig.touch(TouchPhase::Ended, at.x, at.y);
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

namespace {

// A catalogue whose sixth level (the one with the mask tutorial) is small and
// plain: four single-hit masks in the bottom corners, walled in by holes so no
// plain tap reaches them, and yellow (slot 0) filling a column powerup's meter.
// The first five levels only fill the catalogue up to it.
std::string levelSixCatalogue() {
    auto level = [](const std::string& key, const std::string& layout, const std::string& colours, const std::string& goal) {
        return "<Level><_sKey>" + key + "</_sKey><_nMovesAllowed>40</_nMovesAllowed><_gLayout>\n" + layout +
               "\n</_gLayout>" + colours + "<GoalCriteria>" + goal +
               "</GoalCriteria><StarThresholds><ST_1>100</ST_1><ST_2>200</ST_2><ST_3>300</ST_3></StarThresholds></Level>";
    };
    const std::string plain = "<Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>";
    std::string out;
    for (int i = 1; i <= 5; ++i) out += level(std::to_string(i), "....\n....\n....\n....", plain, "<_nScore>100000</_nScore>");
    out += level("6",
                 "........\n........\n........\n........\n........\n#......#\nb#....#b\nb#....#b",
                 "<Color_0><_nWeight>1</_nWeight><_nPowerupType>Col</_nPowerupType><_nMeterThreshold>6</_nMeterThreshold></Color_0>"
                 "<Color_1><_nWeight>1</_nWeight></Color_1><Color_2><_nWeight>1</_nWeight></Color_2>",
                 "<_nDoClearBaddies>1</_nDoClearBaddies>");
    return out;
}

using Cells = std::vector<std::pair<int, int>>;

Cells sorted(Cells cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

Cells masks(ScreenRig& rig) {
    Cells out;
    for (const auto& t : rig.gameplay().board()->grid().tiles())
        if (!t->destroyed() && t->properties().isBaddie) out.emplace_back(t->col(), t->row());
    return sorted(out);
}

// Column powerups in the first or last column (the fixture's only kind).
Cells edgePowerups(ScreenRig& rig) {
    auto* board = rig.gameplay().board();
    const int last = board->grid().properties().cols - 1;
    Cells out;
    for (const auto& t : board->grid().tiles())
        if (!t->destroyed() && t->isPowerup() && (t->col() == 0 || t->col() == last)) out.emplace_back(t->col(), t->row());
    return sorted(out);
}

// A plain move read off the board: a group of two or more without a powerup,
// yellow first while its meter is still filling, away from the edge columns
// where there is a choice (they keep the yellow tiles that become edge powerups).
std::optional<std::pair<int, int>> plainMove(ScreenRig& rig) {
    auto* board = rig.gameplay().board();
    auto& grid = board->grid();
    const int cols = grid.properties().cols;
    bool filled = false;
    for (const auto& t : grid.tiles()) filled = filled || (!t->destroyed() && t->isPowerup());
    std::optional<std::pair<int, int>> best;
    int bestScore = -1;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < grid.properties().rows; ++r) {
            auto* cell = grid.getGridSpaceAt(c, r);
            if (!cell || !cell->tile || cell->tile->properties().isBaddie) continue;
            const auto group = board->matchRecognizer().groupFinder().getMatchableGroupForCell(&grid, cell);
            if (group.size() < 2) continue;
            bool edge = false, powerup = false;
            for (auto* t : group) {
                powerup = powerup || t->isPowerup();
                edge = edge || t->col() == 0 || t->col() == cols - 1;
            }
            if (powerup) continue;
            const int score = (!filled && cell->tile->properties().colorID == 0 ? 2 : 0) + (edge ? 0 : 1);
            if (score > bestScore) {
                bestScore = score;
                best = {c, r};
            }
        }
    return best;
}

const Cells LEVEL_SIX_MASKS{{0, 6}, {0, 7}, {7, 6}, {7, 7}};

// Plain moves on the level-six catalogue until the first instruction comes:
// not before nine have ended, and then only with the four masks still there
// and a column powerup in an edge column.
void playUntilLevelSixRemark(ScreenRig& rig) {
    auto* fue = dynamic_cast<zintaro::gameplay::board::fue::FueController*>(rig.gameplay().board()->fueController());
    ASSERT_NE(fue, nullptr);
    ASSERT_EQ(masks(rig), LEVEL_SIX_MASKS);
    for (int i = 0; i < 30 && shownView(rig) == "none"; ++i) {
        const auto move = plainMove(rig);
        ASSERT_TRUE(move) << "no plain move after " << i;
        ASSERT_EQ(rig.tapCell(move->first, move->second), Answer::Ready);
        ASSERT_TRUE(rig.settle());
        if (shownView(rig) == "none") EXPECT_TRUE(fue->movesEnded() < 9 || edgePowerups(rig).empty()) << fue->movesEnded();
    }
    ASSERT_EQ(shownView(rig), "Level6InstructionTryPowerup");
}

}  // namespace

TEST(FueInstructionFlow, LevelSixLiftsTheMasksThenOnlyAnEdgePowerupMovesAndTheTilesGoBackAtTheEnd) {
    ScreenRig rig(levelSixCatalogue());
    open(rig, 5);
    auto* fue = dynamic_cast<zintaro::gameplay::board::fue::FueController*>(rig.gameplay().board()->fueController());
    ASSERT_NE(fue, nullptr);
    const Cells& allMasks = LEVEL_SIX_MASKS;
    ASSERT_NO_FATAL_FAILURE(playUntilLevelSixRemark(rig));
    EXPECT_GE(fue->movesEnded(), 9);
    EXPECT_EQ(masks(rig), allMasks);
    const Cells edge = edgePowerups(rig);
    ASSERT_FALSE(edge.empty());
    EXPECT_TRUE(metersLifted(rig));
    EXPECT_EQ(sorted(lifted(rig)), allMasks);
    rig.play(0.8);  // the gate opens

    // A lifted mask is no move, and not the tap that closes the remark: that one lands on the scrim.
    const int before = movesLeft(rig);
    const int ended = fue->movesEnded();
    tapAtCell(rig, 0, 7);
    rig.play(0.8);
    EXPECT_EQ(shownView(rig), "Level6InstructionTryPowerup");
    EXPECT_EQ(fue->movesEnded(), ended);
    tapBubble(rig);
    ASSERT_EQ(shownView(rig), "Level6InstructionUsePowerup");
    EXPECT_TRUE(metersUnderOverlay(rig));
    Cells up = allMasks;
    up.insert(up.end(), edge.begin(), edge.end());
    EXPECT_EQ(sorted(lifted(rig)), sorted(up));
    rig.play(0.8);

    // Under the second, neither a lifted mask nor the scrim nor the bubble moves or closes anything.
    for (auto [c, r] : Cells{{0, 6}, {7, 7}, {3, 3}}) {
        tapAtCell(rig, c, r);
        rig.play(0.8);
        EXPECT_EQ(shownView(rig), "Level6InstructionUsePowerup") << c << " " << r;
        EXPECT_EQ(fue->movesEnded(), ended) << c << " " << r;
    }
    tapBubble(rig);
    rig.play(0.8);
    EXPECT_EQ(shownView(rig), "Level6InstructionUsePowerup");
    EXPECT_EQ(fue->movesEnded(), ended);

    // An edge powerup fires: its move closes the instruction (and costs no move); its column's two masks break.
    const auto fired = edge.front();
    tapAtCell(rig, fired.first, fired.second);
    EXPECT_EQ(shownView(rig), "none");
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(movesLeft(rig), before);
    const Cells left = fired.first == 0 ? Cells{{7, 6}, {7, 7}} : Cells{{0, 6}, {0, 7}};
    EXPECT_EQ(masks(rig), left);
    // Two masks left: the tiles went back and the two are lifted for the remark.
    ASSERT_EQ(shownView(rig), "Level6InstructionsTwoMasksLeft");
    EXPECT_EQ(sorted(lifted(rig)), left);
    EXPECT_TRUE(metersUnderOverlay(rig));
    rig.play(0.8);
    tapBubble(rig);
    EXPECT_EQ(shownView(rig), "none");
    // Its close gives every tile view back to the board's layers; the board plays on.
    auto* boardView = rig.panel()->boardView();
    EXPECT_TRUE(lifted(rig).empty());
    for (const auto& view : boardView->tileViews()) {
        if (!view->parent() || !view->tile()) continue;
        EXPECT_EQ(view->parent(), boardView->tilesLayer()) << view->tile()->col() << " " << view->tile()->row();
        if (auto icon = view->powerupViewPtr(); icon && icon->parent())
            EXPECT_EQ(icon->parent(), boardView->tilePowerupIconsLayer()) << view->tile()->col() << " " << view->tile()->row();
    }
    const auto move = plainMove(rig);
    ASSERT_TRUE(move);
    rig.play(0.6);  // the bubble's closing is over
    ASSERT_EQ(rig.tapCell(move->first, move->second), Answer::Ready);
    EXPECT_EQ(movesLeft(rig), before - 1) << move->first << " " << move->second << " " << rig.state();
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(shownView(rig), "none");
}

namespace {

// The play-automation event file, open while this lives.
class EventFile {
public:
    EventFile() {
        std::string error;
        EXPECT_TRUE(platform::runtime::PlayEvents::open((_dir / "events.jsonl").string(), &error)) << error;
    }
    ~EventFile() { platform::runtime::PlayEvents::close(); }
    size_t moves() const { return testsupport::readEvents(_dir / "events.jsonl", "move").size(); }

private:
    testsupport::TempDir _dir{"zintaro-refused"};
};

// Levels with nothing drawn by weight where a case needs it: a lone tile of
// slot 1 at (3, 3) on the fourth level; on the seventh, two meters (slot 0
// fills with 2 tiles) and a slot-0 tile at (3, 3) apart from the slot-0 pair at the top.
std::string refusedTapsCatalogue() {
    auto level = [](const std::string& layout, const std::string& colours) {
        return "<Level><_nMovesAllowed>30</_nMovesAllowed><_gLayout>\n" + layout + "\n</_gLayout>" + colours +
               "<GoalCriteria><_nScore>100000</_nScore></GoalCriteria>"
               "<StarThresholds><ST_1>100</ST_1><ST_2>200</ST_2><ST_3>300</ST_3></StarThresholds></Level>";
    };
    std::string slots;
    for (int i = 0; i < 5; ++i) slots += "<Color_" + std::to_string(i) + "><_nWeight>1</_nWeight></Color_" + std::to_string(i) + ">";
    const std::string meters =
        "<Color_0><_nWeight>1</_nWeight><_nPowerupType>Col</_nPowerupType><_nMeterThreshold>2</_nMeterThreshold></Color_0>"
        "<Color_1><_nWeight>1</_nWeight><_nPowerupType>Row</_nPowerupType><_nMeterThreshold>100</_nMeterThreshold></Color_1>"
        "<Color_2><_nWeight>1</_nWeight></Color_2><Color_3><_nWeight>1</_nWeight></Color_3><Color_4><_nWeight>1</_nWeight></Color_4>";
    std::string out;
    for (int i = 1; i <= 3; ++i) out += level("....\n....\n....\n....", slots);
    out += level("0022\n3422\n3400\n0041", slots);
    for (int i = 5; i <= 6; ++i) out += level("....\n....\n....\n....", slots);
    out += level("0012\n3412\n3421\n1230", meters);
    return out;
}

}  // namespace

TEST(FueInstructionFlow, ATapTheBoardRefusesWritesNoMove) {
    struct Case {
        const char* name;
        std::string catalogue;
        int index;
        // Brings the level to the refused tap and gives its cell.
        std::function<std::pair<int, int>(ScreenRig&)> prepare;
    };
    const std::vector<Case> cases{
        {"a lone tile, which only wiggles", refusedTapsCatalogue(), 3,
         [](ScreenRig& rig) {
             EXPECT_TRUE(rig.settle());
             return std::make_pair(3, 3);
         }},
        {"a powerup on level 7 before both meters have filled", refusedTapsCatalogue(), 6,
         [](ScreenRig& rig) {
             // Its two remarks closed by taps, a plain move fills the first meter: (3, 3) becomes a powerup.
             tapBubble(rig);
             rig.play(0.8);
             tapBubble(rig);
             EXPECT_EQ(shownView(rig), "none");
             rig.play(0.6);
             EXPECT_EQ(rig.tapCell(0, 0), Answer::Ready);
             EXPECT_TRUE(rig.settle());
             auto* board = rig.gameplay().board();
             EXPECT_FALSE(board->fueController()->allowUsePowerUp());
             for (const auto& t : board->grid().tiles())
                 if (!t->destroyed() && t->isPowerup()) return std::make_pair(int(t->col()), int(t->row()));
             ADD_FAILURE() << "no powerup on the board";
             return std::make_pair(0, 0);
         }},
        {"a lifted mask while level 6's edge-powerup remark is up", levelSixCatalogue(), 5,
         [](ScreenRig& rig) {
             playUntilLevelSixRemark(rig);
             rig.play(0.8);
             tapBubble(rig);
             EXPECT_EQ(shownView(rig), "Level6InstructionUsePowerup");
             rig.play(0.8);
             return std::make_pair(0, 6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenRig rig(c.catalogue);
        open(rig, c.index);
        EventFile events;
        const auto [col, row] = c.prepare(rig);
        if (::testing::Test::HasFatalFailure()) return;
        auto* fue = dynamic_cast<zintaro::gameplay::board::fue::FueController*>(rig.gameplay().board()->fueController());
        ASSERT_NE(fue, nullptr);
        const size_t before = events.moves();
        const int movesBefore = movesLeft(rig);
        const int ended = fue->movesEnded();
        tapAtCell(rig, col, row);
        rig.play(1);
        EXPECT_EQ(movesLeft(rig), movesBefore);
        EXPECT_EQ(fue->movesEnded(), ended);  // the board took nothing
        EXPECT_EQ(events.moves(), before);
        // A tap the board takes afterwards is written as ever.
        if (c.index == 3) {
            ASSERT_EQ(rig.tapCell(0, 0), Answer::Ready);
            ASSERT_TRUE(rig.settle());
            rig.play(0.2);
            EXPECT_EQ(events.moves(), before + 1);
        }
    }
}

TEST(FueInstructionFlow, ACellStepWaitsForTheFadeInAClosedBubbleAndANewInstructionsFirstMoments) {
    auto answer = [](ScreenRig& rig) {
        float x = 0, y = 0;
        return rig.boot().stage().locateCell(3, 3, x, y);
    };
    // During the level's 0.5 s fade-in the board takes no tap: on the first level the first
    // instruction comes when it ends, on the others the goal banner.
    // (The first level's goal is empty: its first instruction is up from the start.)
    struct FadeCase {
        int index;
        const char* during;
        Answer after;
    };
    for (const FadeCase& c : {FadeCase{0, "Level1InstructionView", Answer::Ready}, FadeCase{1, "none", Answer::Covered}}) {
        SCOPED_TRACE("level " + std::to_string(c.index + 1));
        ScreenRig rig;
        rig.enter(c.index, 1);
        for (double t : {0.05, 0.2, 0.2}) {
            rig.play(t);
            EXPECT_EQ(answer(rig), Answer::Busy);
            EXPECT_EQ(shownView(rig), c.during);
        }
        rig.play(0.3);
        EXPECT_EQ(answer(rig), c.after);
    }
    {
        // A tap closes level 3's remark: its bubble shrinks for 0.5 s and takes the touches on it meanwhile.
        ScreenRig rig;
        open(rig, 2);
        ASSERT_EQ(shownView(rig), "Level3InstructionView");
        EXPECT_EQ(answer(rig), Answer::Ready);  // a cell step may close the remark through its scrim
        tapBubble(rig);
        ASSERT_EQ(shownView(rig), "none");
        EXPECT_EQ(answer(rig), Answer::Busy);
        rig.play(0.3);
        EXPECT_EQ(answer(rig), Answer::Busy);
        rig.play(0.3);
        EXPECT_EQ(answer(rig), Answer::Ready);
    }

    // An instruction that comes at a move's end takes no closing tap for 0.6 s: level 1's second.
    ScreenRig rig;
    open(rig, 0);
    ASSERT_EQ(rig.tapCell(3, 3), Answer::Ready);
    auto* board = rig.gameplay().board();
    for (int i = 0; i < 200 && shownView(rig) != "Level1InstructionPowerupView"; ++i) rig.play(1.0 / 60);
    ASSERT_EQ(shownView(rig), "Level1InstructionPowerupView");
    EXPECT_TRUE(board->isMoveOver());
    EXPECT_EQ(answer(rig), Answer::Busy);
    rig.play(0.5);
    EXPECT_EQ(answer(rig), Answer::Busy);
    rig.play(0.15);
    EXPECT_EQ(answer(rig), Answer::Ready);
}
