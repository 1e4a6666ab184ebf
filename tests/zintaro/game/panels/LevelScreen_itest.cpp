// The level screen in the booted app: the game panel's touches, Back key,
// messages, goal banner, title and resize; the pause popup; the message box's
// game-time hide; the goal banner's gate and texts.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/panels/Panel.h"
#include "core/panels/events/PanelEvent.h"
#include "core/panels/panelManager/PanelManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/native/IVibration.h"
#include "support/NoInstructions.h"
#include "support/ScreenRig.h"
#include "support/TempDir.h"
#include "zintaro/game/panels/DefaultMessagePanel.h"
#include "zintaro/game/panels/GamePanel.h"
#include "zintaro/game/panels/GoalBannerPanel.h"
#include "zintaro/game/panels/PausePanel.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/EventBusConstants.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/core/GameplayController.h"
#include "zintaro/gameplay/core/GuiEvent.h"
#include "zintaro/gameplay/view/board/BoardView.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"
#include "zintaro/gameplay/view/fue/FueInstructionViewFactory.h"
#include "zintaro/gameplay/view/fue/FueView.h"
#include "zintaro/gameplay/view/goals/SubGoalsBox.h"
#include "zintaro/gameplay/view/gui/GuiLayer.h"
#include "zintaro/gameplay/view/gui/ScoreMeter.h"
#include "zintaro/gameplay/view/gui/LevelCompleteTitle.h"

using platform::scene::TouchPhase;
using testsupport::NoInstructions;
using testsupport::ScreenRig;
using zintaro::game::panels::DefaultMessagePanel;
using zintaro::game::panels::GoalBannerPanel;
using zintaro::game::panels::PausePanel;
using zintaro::game::settings::DataAccessor;
using zintaro::game::settings::EventBusConstants;
using zintaro::gameplay::board::events::GameEvent;
using zintaro::gameplay::core::GuiEvent;

namespace {

std::string colours(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "<Color_" + std::to_string(i) + "><_nWeight>1</_nWeight></Color_" + std::to_string(i) + ">";
    return out;
}
std::string level(const std::string& layout, const std::string& goal, int moves = 30, int slots = 4) {
    return "<Level><_nMovesAllowed>" + std::to_string(moves) + "</_nMovesAllowed><_gLayout>\n" + layout +
           "\n</_gLayout>" + colours(slots) + "<GoalCriteria>" + goal +
           "</GoalCriteria><StarThresholds><ST_1>100</ST_1><ST_2>200</ST_2><ST_3>300</ST_3></StarThresholds></Level>";
}
const std::string PLAIN = "......\n......\n......\n......\n......\n......";
const std::string SCORE = level(PLAIN, "<_nScore>100000</_nScore>");
// Masks and glass: the several-kinds goal, "Clear" and "everything!" on two lines.
const std::string MIXED = level("b....b\n......\n..ss..\n......\n......\nb....b", "<_nDoClearBaddies>1</_nDoClearBaddies><_nDoClearGlass>1</_nDoClearGlass>");
const std::string POWERUPS = level(PLAIN, "<_nPowerupCombo_Col>1</_nPowerupCombo_Col>");
const std::string MASKS = level("b....b\n......\n......\n......\n......\nb....b", "<_nDoClearBaddies>1</_nDoClearBaddies>");

core::eventbus::IQovEventBus& bus(ScreenRig& rig) { return *rig.context().getRealization<core::eventbus::IQovEventBus>(); }

std::vector<std::shared_ptr<core::panels::IPanel>> open(ScreenRig& rig, const std::string& name) {
    auto found = rig.panels().getPanel(name);
    return found ? *found : std::vector<std::shared_ptr<core::panels::IPanel>>{};
}

// The stage-pixel centre of the cell, as the cell step finds it.
bool cellCentre(ScreenRig& rig, int col, int row, float& x, float& y) {
    return rig.boot().stage().locateCell(col, row, x, y) == platform::runtime::BoardCells::Answer::Ready;
}
platform::runtime::BoardCells::Answer cellAnswer(ScreenRig& rig) {
    float x = 0, y = 0;
    return rig.boot().stage().locateCell(0, 0, x, y);
}

void back(ScreenRig& rig) {
    bus(rig).dispatchSceneEventWith(EventBusConstants::UI_EVENT_BACK_BUTTON_PRESSED, {}, EventBusConstants::TOPIC_UI);
}

bool tapNamed(ScreenRig& rig, const std::string& name) {
    float x = 0, y = 0;
    if (!rig.boot().stage().locateNamed(name, x, y)) return false;
    rig.touch(TouchPhase::Began, x, y);
    rig.touch(TouchPhase::Ended, x, y);
    return true;
}

// Opens level `index` and plays until the board takes taps (tapping the goal banner away on levels after the first).
void start(ScreenRig& rig, int index) {
    rig.enter(index);
    if (index > 0) {
        rig.play(1.3);
        ASSERT_FALSE(open(rig, "GoalPanel").empty());
        ASSERT_TRUE(tapNamed(rig, "GoalPanel"));
    }
    ASSERT_TRUE(rig.settle());
}

class RecordingVibration : public platform::native::IVibration {
public:
    bool isSupported() const override { return true; }
    void vibrate(int ms) override { calls.push_back(ms); }
    std::vector<int> calls;
};

}  // namespace

TEST(GamePanel, TouchesHoverTheTileUnderTheFingerAndABeganTouchTapsIt) {
    NoInstructions quiet;  // the first level's tutorial scrim would take the touches once faded in
    ScreenRig rig(SCORE);
    start(rig, 0);
    auto* board = rig.gameplay().board();
    float x = 0, y = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(cellCentre(rig, 1, 1, x, y));
    ASSERT_TRUE(cellCentre(rig, 4, 4, x2, y2));
    // Two tiles of groups of two or more (a group is highlighted as a whole).
    auto& finder = board->matchRecognizer().groupFinder();
    std::vector<std::pair<int, int>> grouped;
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            if (finder.getMatchableGroupForCell(&board->grid(), board->grid().getGridSpaceAt(c, r)).size() >= 2)
                grouped.push_back({c, r});
    ASSERT_GE(grouped.size(), 4u);
    auto* tile = board->grid().getTileAt(grouped.front().first, grouped.front().second);
    auto* other = board->grid().getTileAt(grouped.back().first, grouped.back().second);
    ASSERT_TRUE(cellCentre(rig, grouped.front().first, grouped.front().second, x, y));
    ASSERT_TRUE(cellCentre(rig, grouped.back().first, grouped.back().second, x2, y2));
    const int moves = board->movesCounter().movesLeft();

    rig.touch(TouchPhase::Hover, x, y);
    EXPECT_TRUE(tile->highlighted());
    // A touch that begins off the tiles clears the highlight; dragging onto a tile only hovers it.
    rig.touch(TouchPhase::Began, 5, 730);
    EXPECT_FALSE(tile->highlighted());
    rig.touch(TouchPhase::Moved, x2, y2);
    EXPECT_TRUE(other->highlighted());
    rig.touch(TouchPhase::Ended, x2, y2);
    EXPECT_EQ(board->movesCounter().movesLeft(), moves);
    EXPECT_TRUE(board->isMoveOver());

    // Began on a tile of a group: hovered, then tapped. A second tap during the move does nothing.
    rig.touch(TouchPhase::Began, x, y);
    rig.touch(TouchPhase::Ended, x, y);
    EXPECT_EQ(board->movesCounter().movesLeft(), moves - 1);
    EXPECT_FALSE(board->isMoveOver());
    rig.touch(TouchPhase::Began, x2, y2);
    rig.touch(TouchPhase::Ended, x2, y2);
    EXPECT_EQ(board->movesCounter().movesLeft(), moves - 1);
    ASSERT_TRUE(rig.settle());
}

TEST(GamePanel, BackResumesAPausedLevelAndOtherwiseLeavesIt) {
    NoInstructions quiet;  // the first level's tutorial scrim would take the touches once faded in
    ScreenRig rig(SCORE);
    start(rig, 0);
    ASSERT_TRUE(tapNamed(rig, "pauseButton"));
    ASSERT_EQ(rig.state(), "gameplay.PausedState");
    ASSERT_EQ(open(rig, "PausePanel").size(), 1u);
    back(rig);
    EXPECT_EQ(rig.state(), "GamePlayState");
    EXPECT_TRUE(rig.appRequests.empty());
    back(rig);  // during the popup's fade-out: the popup is still listed, its resume asks for the state the level is in
    EXPECT_EQ(rig.state(), "GamePlayState");
    rig.frames(40);
    EXPECT_TRUE(open(rig, "PausePanel").empty());
    back(rig);
    EXPECT_EQ(rig.appRequests, std::vector<std::string>{"LevelsSelectState"});
    EXPECT_FALSE(rig.inLevel());
    // The game panel disposed without the manager's close has left its list; Back no longer reaches it:
    // the level-select screen the app went to answers it with the title.
    EXPECT_TRUE(open(rig, "GamePanel").empty());
    back(rig);
    EXPECT_EQ(rig.appRequests, (std::vector<std::string>{"LevelsSelectState", "IntroState"}));
}

TEST(GamePanel, OneReshuffleMessageAndTheNoMovesMessageEndsTheLevelWhenItCloses) {
    ScreenRig rig(SCORE);
    start(rig, 0);
    auto* board = rig.gameplay().board();
    board->dispatchEventWith(GameEvent::RESHUFFLE_STARTED);
    board->dispatchEventWith(GameEvent::RESHUFFLE_STARTED);
    auto messages = open(rig, "DefaultMessage");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(dynamic_cast<DefaultMessagePanel*>(messages[0].get())->messageText()->text(), "Shuffling...");
    rig.frames(31);  // the show fades end
    rig.tick(60);
    rig.frames(50);
    ASSERT_TRUE(open(rig, "DefaultMessage").empty());

    // A failed reshuffle: the no-moves message, then the reshuffle's own announcement, which shows nothing.
    board->dispatchEventWith(GameEvent::NO_POSSIBLE_MOVES);
    board->dispatchEventWith(GameEvent::RESHUFFLE_STARTED);
    messages = open(rig, "DefaultMessage");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(dynamic_cast<DefaultMessagePanel*>(messages[0].get())->messageText()->text(), "No more possible moves!");
    // Pausing holds the message, and the level's end with it.
    rig.frames(31);
    bus(rig).dispatchSceneEventWith(GuiEvent::PauseButtonActivated);
    ASSERT_EQ(rig.state(), "gameplay.PausedState");
    rig.tick(120);
    rig.frames(60);
    EXPECT_EQ(open(rig, "DefaultMessage").size(), 1u);
    bus(rig).dispatchSceneEventWith(GuiEvent::ResumeButtonActivated);
    rig.frames(40);
    rig.tick(64);
    EXPECT_FALSE(board->isGameCompleted());
    rig.frames(50);  // 0.2 s hide and 0.5 s fade
    EXPECT_TRUE(open(rig, "DefaultMessage").empty());
    EXPECT_TRUE(board->isGameCompleted());
    rig.tick(12);  // 300 ms later the level ends
    EXPECT_EQ(rig.state(), "gameplay.GameendState");
}

TEST(GamePanel, WithTwoMessagesUpTheLevelEndsWhenTheNoMovesOneCloses) {
    ScreenRig rig(SCORE);
    start(rig, 0);
    auto* board = rig.gameplay().board();
    board->dispatchEventWith(GameEvent::RESHUFFLE_STARTED);
    rig.tick(20);
    board->dispatchEventWith(GameEvent::NO_POSSIBLE_MOVES);
    ASSERT_EQ(open(rig, "DefaultMessage").size(), 2u);
    rig.tick(30);  // the reshuffle message's 49 ticks are over
    rig.frames(50);
    auto left = open(rig, "DefaultMessage");
    ASSERT_EQ(left.size(), 1u);
    auto* noMoves = dynamic_cast<DefaultMessagePanel*>(left[0].get());
    EXPECT_FALSE(board->isGameCompleted());
    // The reshuffle message's timer left the registry in the middle of a pass:
    // the no-moves one still hides at its own 64th tick.
    rig.tick(33);
    rig.frames(3);
    EXPECT_FLOAT_EQ(noMoves->scrim()->alpha(), 0.5f);
    rig.tick(1);
    rig.frames(3);
    EXPECT_LT(noMoves->scrim()->alpha(), 0.5f);
    rig.frames(50);
    EXPECT_TRUE(open(rig, "DefaultMessage").empty());
    EXPECT_TRUE(board->isGameCompleted());
    EXPECT_EQ(cellAnswer(rig), platform::runtime::BoardCells::Answer::Ended);
}

TEST(GamePanel, AMessageStillUpWhenTheLevelIsLeftClosesWithItAndEndsNoLevel) {
    ScreenRig rig(SCORE);
    start(rig, 0);
    rig.gameplay().board()->dispatchEventWith(GameEvent::NO_POSSIBLE_MOVES);
    ASSERT_EQ(open(rig, "DefaultMessage").size(), 1u);
    back(rig);
    ASSERT_FALSE(rig.inLevel());
    rig.frames(60);
    EXPECT_TRUE(open(rig, "DefaultMessage").empty());
    rig.frames(5);  // the level's objects are freed on later turns
}

TEST(GamePanel, AReshuffleMessageStillUpWhenTheLevelEndsClosesWithIt) {
    // The last move both reshuffled and used the last move: the level ends 300 ms later, and its
    // end panel comes without "Shuffling..." over it, whatever the message's own hide time says.
    ScreenRig rig(SCORE);
    start(rig, 0);
    auto* board = rig.gameplay().board();
    board->dispatchEventWith(GameEvent::RESHUFFLE_STARTED);
    ASSERT_EQ(open(rig, "DefaultMessage").size(), 1u);
    board->completeLevel();
    rig.tick(10);
    ASSERT_EQ(rig.state(), "gameplay.GameendState");
    rig.frames(40);  // the message's 0.5 s close; its own 1.6 s of level time have not passed
    EXPECT_TRUE(open(rig, "DefaultMessage").empty());
    rig.play(3);
    EXPECT_TRUE(open(rig, "DefaultMessage").empty());
    EXPECT_EQ(rig.state(), "gameplay.GameendState");
}

TEST(GamePanel, TheFirstLevelGetsNoBannerAndTheTitleGoesAboveEveryLayer) {
    ScreenRig rig(SCORE + MASKS);
    rig.enter(0);
    rig.play(1.5);
    EXPECT_TRUE(open(rig, "GoalPanel").empty());
    bus(rig).dispatchSceneEventWith(GameEvent::LEVELS_COMPLETED_ANIMATION_STARTED);
    auto* panel = rig.panel();
    ASSERT_NE(panel->levelCompleteTitle(), nullptr);
    auto* content = panel->contentLayer();
    EXPECT_EQ(content->getChildIndex(panel->levelCompleteTitle()), content->numChildren() - 1);
    EXPECT_FLOAT_EQ(panel->levelCompleteTitle()->scaleX(), 1.f);  // reverse-scaled at texture set 1
    // The content layer's order.
    std::vector<int> order{content->getChildIndex(panel->boardView()),
                           content->getChildIndex(panel->powerupMetersView()),
                           content->getChildIndex(panel->goalBox()),
                           content->getChildIndex(panel->scoreMeterView()),
                           content->getChildIndex(panel->gui()),
                           content->getChildIndex(panel->fueView()),
                           content->getChildIndex(panel->uiOverFueLayer()),
                           content->getChildIndex(panel->tilesOverFueLayer()),
                           content->getChildIndex(panel->effectsManager())};
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FLOAT_EQ(panel->tilesOverFueLayer()->x(), 16.f);
    EXPECT_FLOAT_EQ(panel->tilesOverFueLayer()->y(), 112.f);
    rig.leave();
    rig.enter(1);
    rig.play(0.45);
    EXPECT_TRUE(open(rig, "GoalPanel").empty());
    rig.play(0.1);
    EXPECT_EQ(open(rig, "GoalPanel").size(), 1u);
}

TEST(GamePanel, AResizeRefitsTheLayersAndPlacesThePauseButtonAgain) {
    ScreenRig rig(SCORE);
    start(rig, 0);
    float x = 0, y = 0;
    ASSERT_TRUE(rig.boot().stage().locateNamed("pauseButton", x, y));
    rig.boot().stage().onResize(600, 740);
    rig.frames(2);
    auto* panel = rig.panel();
    EXPECT_FLOAT_EQ(panel->contentLayer()->x(), 60.f);
    float x2 = 0, y2 = 0;
    ASSERT_TRUE(rig.boot().stage().locateNamed("pauseButton", x2, y2));
    // It keeps its distance from the screen's right edge, now 120 pixels further right.
    EXPECT_NEAR(x2 - x, 120, 0.5);
    EXPECT_NEAR(y2, y, 0.5);
}

TEST(PausePopup, SwitchesResumeAndMenu) {
    NoInstructions quiet;
    ScreenRig rig(SCORE);
    start(rig, 0);
    auto* settings = DataAccessor::instance().gameSettings();
    int saves = 0;
    auto key = bus(rig).addSceneEventListener(GameEvent::REQUEST_SAVE_DATA, [&](platform::events::Event&) { ++saves; });
    ASSERT_TRUE(tapNamed(rig, "pauseButton"));
    rig.frames(31);
    auto* popup = dynamic_cast<PausePanel*>(open(rig, "PausePanel").at(0).get());
    ASSERT_NE(popup, nullptr);
    // The desktop cannot vibrate: no vibration switches.
    EXPECT_EQ(popup->button("vibrationBtn"), nullptr);
    EXPECT_EQ(popup->button("vibrationOffBtn"), nullptr);
    EXPECT_TRUE(popup->button("soundBtn")->visible());
    EXPECT_FALSE(popup->button("soundOffBtn")->visible());
    ASSERT_TRUE(tapNamed(rig, "soundBtn"));
    EXPECT_FALSE(settings->musicOn());
    EXPECT_FALSE(popup->button("soundBtn")->visible());
    EXPECT_TRUE(popup->button("soundOffBtn")->visible());
    ASSERT_TRUE(tapNamed(rig, "soundOffBtn"));
    EXPECT_TRUE(settings->musicOn());
    EXPECT_TRUE(popup->button("soundBtn")->visible());
    EXPECT_EQ(saves, 2);
    ASSERT_TRUE(tapNamed(rig, "resumeBtn"));
    EXPECT_EQ(rig.state(), "GamePlayState");
    // During the fade-out the popup still answers; a second resume changes nothing.
    popup->returnToGame();
    EXPECT_EQ(rig.state(), "GamePlayState");
    rig.frames(40);
    EXPECT_TRUE(open(rig, "PausePanel").empty());

    // With music off and a device that vibrates.
    settings->setMusicOn(false);
    RecordingVibration vibration;
    PausePanel::setVibration(&vibration);
    ASSERT_TRUE(tapNamed(rig, "pauseButton"));
    rig.frames(31);
    popup = dynamic_cast<PausePanel*>(open(rig, "PausePanel").at(0).get());
    EXPECT_TRUE(popup->button("soundOffBtn")->visible());
    EXPECT_FALSE(popup->button("soundBtn")->visible());
    ASSERT_NE(popup->button("vibrationOffBtn"), nullptr);
    EXPECT_TRUE(popup->button("vibrationOffBtn")->visible());
    ASSERT_TRUE(tapNamed(rig, "vibrationOffBtn"));
    EXPECT_TRUE(settings->vibrationOn());
    EXPECT_EQ(vibration.calls, std::vector<int>{1});
    ASSERT_TRUE(tapNamed(rig, "vibrationBtn"));
    EXPECT_FALSE(settings->vibrationOn());
    EXPECT_EQ(vibration.calls, std::vector<int>{1});
    PausePanel::setVibration(nullptr);
    // Menu leaves the level for level select and the popup closes.
    ASSERT_TRUE(tapNamed(rig, "menuBtn"));
    EXPECT_EQ(rig.appRequests, std::vector<std::string>{"LevelsSelectState"});
    EXPECT_FALSE(rig.inLevel());
    rig.frames(40);
    EXPECT_TRUE(open(rig, "PausePanel").empty());
    bus(rig).removeSceneEventListener(GameEvent::REQUEST_SAVE_DATA, key);
}

TEST(MessageBox, HidesAfterItsGameTimeAndClosesSevenTenthsLater) {
    struct Case {
        int ms;
        int ticks;  // the tick at which the hide starts
    };
    for (const Case& c : {Case{1600, 49}, Case{2100, 64}}) {
        SCOPED_TRACE(c.ms);
        ScreenRig rig(SCORE);
        start(rig, 0);
        auto message = std::dynamic_pointer_cast<DefaultMessagePanel>(
            rig.panels().open("DefaultMessage", platform::data::Value::map({{"message", "Hi"}, {"autoHideTime", c.ms}})));
        ASSERT_NE(message, nullptr);
        int closes = 0;
        message->addEventListener(core::panels::events::PanelEvent::CLOSE, [&](platform::events::Event&) { ++closes; });
        rig.frames(32);
        ASSERT_FLOAT_EQ(message->scrim()->alpha(), 0.5f);
        // Taps do nothing while it hides by itself.
        rig.touch(TouchPhase::Began, 240, 370);
        rig.touch(TouchPhase::Ended, 240, 370);
        rig.frames(3);
        EXPECT_FLOAT_EQ(message->scrim()->alpha(), 0.5f);
        rig.tick(c.ticks - 1);
        rig.frames(3);
        EXPECT_FLOAT_EQ(message->scrim()->alpha(), 0.5f);
        rig.tick(1);
        rig.frames(3);
        EXPECT_LT(message->scrim()->alpha(), 0.5f);
        rig.frames(37);  // 0.64 s in all
        EXPECT_EQ(closes, 0);
        rig.frames(5);
        EXPECT_EQ(closes, 1);
        EXPECT_FLOAT_EQ(message->frame()->alpha(), 0.4f);
    }
}

TEST(MessageBox, WithoutAutoHideATapHidesItOnceAndItsTextCanChange) {
    ScreenRig rig(SCORE);
    start(rig, 0);
    auto message = std::dynamic_pointer_cast<DefaultMessagePanel>(
        rig.panels().open("DefaultMessage", platform::data::Value::map({{"message", "First"}})));
    ASSERT_NE(message, nullptr);
    message->setMessage("Second");
    EXPECT_EQ(message->messageText()->text(), "Second");
    int closes = 0;
    auto key = rig.panels().addEventListener(core::panels::events::PanelEvent::CLOSE, [&](platform::events::Event& e) {
        if (core::panels::events::PanelEvent::nameOf(e) == "DefaultMessage") ++closes;
    });
    rig.frames(32);
    rig.tick(200);
    EXPECT_EQ(open(rig, "DefaultMessage").size(), 1u);
    rig.touch(TouchPhase::Began, 20, 20);
    rig.touch(TouchPhase::Ended, 20, 20);
    rig.frames(20);  // into the closing fade
    rig.touch(TouchPhase::Began, 20, 20);
    rig.touch(TouchPhase::Ended, 20, 20);
    rig.frames(60);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(open(rig, "DefaultMessage").empty());
    rig.panels().removeEventListener(core::panels::events::PanelEvent::CLOSE, key);
}

TEST(GoalBanner, ATapCountsFromSevenTenthsAndTheCloseComesLater) {
    ScreenRig rig(SCORE + MASKS);
    rig.enter(1);
    rig.play(0.55);
    auto banners = open(rig, "GoalPanel");
    ASSERT_EQ(banners.size(), 1u);
    auto* banner = dynamic_cast<GoalBannerPanel*>(banners[0].get());
    EXPECT_EQ(cellAnswer(rig), platform::runtime::BoardCells::Answer::Covered);  // a cell step waits for the tap
    int closes = 0;
    auto key = rig.panels().addEventListener(core::panels::events::PanelEvent::CLOSE, [&](platform::events::Event& e) {
        if (core::panels::events::PanelEvent::nameOf(e) == "GoalPanel") ++closes;
    });
    rig.frames(31);  // 0.5 s after opening
    tapNamed(rig, "GoalPanel");
    rig.frames(31);
    EXPECT_EQ(open(rig, "GoalPanel").size(), 1u);
    EXPECT_TRUE(banner->tapGateOpen());
    rig.touch(TouchPhase::Began, 100, 100);
    rig.touch(TouchPhase::Ended, 100, 100);
    rig.touch(TouchPhase::Began, 100, 100);  // a second tap during the slide-out does nothing
    rig.touch(TouchPhase::Ended, 100, 100);
    rig.frames(53);  // 0.85 s
    EXPECT_EQ(closes, 0);
    rig.frames(6);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(banner->criteriaText()->text(), "Break all the Masks!");
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(cellAnswer(rig), platform::runtime::BoardCells::Answer::Ready);
    rig.panels().removeEventListener(core::panels::events::PanelEvent::CLOSE, key);
}

// The lines a text field's layout gives, each as the text it holds.
std::vector<std::string> laidOutLines(core::ui::components::textfield::QovTextField& field) {
    auto* font = core::ui::components::textfield::QovTextField::getBitmapFont(field.fontName());
    if (!font) return {};
    const auto& placed = font->arrangeChars(field.width(), field.height(), field.text(), float(field.fontSize()),
                                            field.hAlign(), field.vAlign(), field.autoScale(), field.kerning());
    std::vector<std::pair<int, std::string>> lines;  // line top, its characters
    for (const auto* loc : placed) {
        const int top = int(std::lround(loc->y - loc->char_->yOffset() * loc->scale));
        if (lines.empty() || lines.back().first != top) lines.push_back({top, ""});
        lines.back().second += field.text()[size_t(loc->index)];
    }
    std::vector<std::string> out;
    for (auto& [top, text] : lines) out.push_back(text);
    return out;
}

TEST(GoalBanner, TextsAndIconsByTheKindOfGoal) {
    struct Case {
        std::string level;
        std::string text;
        int icons;  // pictures in the icon; -1: no icon
        std::vector<std::string> lines;  // as the criteria box lays them out (spaces left out)
    };
    const std::vector<Case> cases = {
        {MIXED, "Clear\neverything!", 2, {"Clear", "everything!"}},
        {MASKS, "Break all the Masks!", 1, {"Breakall", "theMasks!"}},
        {POWERUPS, "Activate the required Powerups!", -1, {"Activatethe", "required", "Powerups!"}},
        {level(PLAIN, "<_nScore>2500</_nScore>"), "Get score 2500!", -1, {"Getscore2500!"}},
    };
    float withIcon = 0, withoutIcon = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScreenRig rig(SCORE + c.level);
        rig.enter(1);
        rig.play(0.6);
        auto* banner = dynamic_cast<GoalBannerPanel*>(open(rig, "GoalPanel").at(0).get());
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->headerText()->text(), "Goal:");
        EXPECT_EQ(banner->criteriaText()->text(), c.text);
        EXPECT_EQ(laidOutLines(*banner->criteriaText()), c.lines) << "no word is broken";
        if (c.icons < 0) {
            EXPECT_EQ(banner->icon(), nullptr);
            withoutIcon = banner->criteriaText()->width();
        } else {
            ASSERT_NE(banner->icon(), nullptr);
            EXPECT_EQ(banner->icon()->numChildren() > 0, true);
            withIcon = banner->criteriaText()->width();
        }
    }
    EXPECT_FLOAT_EQ(withoutIcon - withIcon, 70.f);
}

TEST(LevelScreen, TextsWithoutAStringShowEmptyRatherThanFail) {
    testsupport::TempDir unused;
    const std::string table = testsupport::readFile(std::string(ZINTARO_PACKAGE_DIR) + "/assets/data/locale/en-US/strings.xml");
    const std::string stripped = std::regex_replace(
        table, std::regex(R"re(\s*<String id="(reshuffle|goalText|crushAllBaddies)">[^<]*</String>)re"), "");
    ASSERT_NE(stripped, table);
    testsupport::OverlayPackage package({{"assets/data/locale/en-US/strings.xml", stripped}});
    ScreenRig rig(SCORE + MASKS, 480, 740, package.path());
    rig.enter(1);
    rig.play(0.6);
    auto* banner = dynamic_cast<GoalBannerPanel*>(open(rig, "GoalPanel").at(0).get());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->headerText()->text(), "");
    EXPECT_EQ(banner->criteriaText()->text(), "");
    rig.gameplay().board()->dispatchEventWith(GameEvent::RESHUFFLE_STARTED);
    auto* message = dynamic_cast<DefaultMessagePanel*>(open(rig, "DefaultMessage").at(0).get());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->messageText()->text(), "");
    rig.play(1.0);
}

namespace {
// An instruction view that ends the level when it is closed, whichever way.
class LevelEndingView : public zintaro::gameplay::view::fue::FueInstructionBaseView {
public:
    explicit LevelEndingView(bool closeOnMove) {
        _isNeedCloseOnMove = closeOnMove;
        _goNextLevelOnClose = true;
    }
    // No scrim and no tap to close: the whole board takes taps.
    void show() override { setNarratorSpeechText(0, 0, "", 0, false, false); }
};
}  // namespace

TEST(LevelScreen, ATutorialViewEndingTheLevelInsideATapOrATickLeavesNothingBehind) {
    struct Case {
        const char* name;
        bool closeOnMove;  // true: closed by the tap's move; false: closed when the move's end shows the next instruction
    };
    for (const Case& c : {Case{"inside the tap", true}, Case{"inside the board's tick", false}}) {
        SCOPED_TRACE(c.name);
        zintaro::gameplay::view::fue::FueInstructionViewFactory::setMaker(
            [&c](int32_t id) -> std::shared_ptr<zintaro::gameplay::view::fue::FueInstructionBaseView> {
                if (id != 1) return nullptr;
                return std::make_shared<LevelEndingView>(c.closeOnMove);
            });
        ScreenRig rig(SCORE + SCORE);
        std::vector<std::string> order;
        auto k1 = bus(rig).addSceneEventListener(GameEvent::LEVEL_COMPLETED, [&](platform::events::Event&) { order.push_back("completed"); });
        auto k2 = bus(rig).addSceneEventListener(GameEvent::LEVEL_SELECTED, [&](platform::events::Event& e) {
            order.push_back("selected " + e.data()["level"].dump());
        });
        start(rig, 0);
        rig.play(0.6);  // the fade-in: the first level's tutorial starts at its end
        auto* overlay = rig.panel()->fueView();
        ASSERT_NE(overlay->currentInstruction(), nullptr);
        rig.play(0.7);  // the gate
        auto* board = rig.gameplay().board();
        auto& finder = board->matchRecognizer().groupFinder();
        int col = -1, row = -1;
        for (int c = 0; c < 6 && col < 0; ++c)
            for (int r = 0; r < 6 && col < 0; ++r)
                if (finder.getMatchableGroupForCell(&board->grid(), board->grid().getGridSpaceAt(c, r)).size() >= 2) col = c, row = r;
        ASSERT_GE(col, 0);
        std::weak_ptr<platform::scene::DisplayObject> screen = rig.panel()->shared();
        ASSERT_TRUE(rig.tapCell(col, row) == platform::runtime::BoardCells::Answer::Ready);
        rig.play(3);
        EXPECT_EQ(order, (std::vector<std::string>{"completed", "selected 1"}));
        // Leaving for level select, where the app's level-select state takes the next level.
        ASSERT_FALSE(rig.appRequests.empty());
        EXPECT_EQ(rig.appRequests.front(), "LevelsSelectState");
        EXPECT_FALSE(rig.inLevel());
        // The first level's score was saved on the way (the next level unlocks).
        EXPECT_FALSE(std::isnan(DataAccessor::instance().levelSystem()->levels()[0].highScore));
        rig.frames(40);
        // The level's screen is gone, freed on a later turn.
        EXPECT_TRUE(screen.expired());
        bus(rig).removeSceneEventListener(GameEvent::LEVEL_COMPLETED, k1);
        bus(rig).removeSceneEventListener(GameEvent::LEVEL_SELECTED, k2);
        zintaro::gameplay::view::fue::FueInstructionViewFactory::setMaker(nullptr);
    }
}

TEST(LevelScreen, AGameplayFrameAtRestDrawsInAtMostTenDrawCalls) {
    // Two powerup meters, a goals box, the HUD and the board.
    const std::string twoMeters =
        "<Level><_nMovesAllowed>25</_nMovesAllowed><_gLayout>\n" + PLAIN + "\n</_gLayout>"
        "<Color_0><_nWeight>1</_nWeight><_nPowerupType>Col</_nPowerupType><_nMeterThreshold>12</_nMeterThreshold></Color_0>"
        "<Color_1><_nWeight>1</_nWeight><_nPowerupType>Row</_nPowerupType><_nMeterThreshold>12</_nMeterThreshold></Color_1>"
        "<Color_2><_nWeight>1</_nWeight></Color_2><Color_3><_nWeight>1</_nWeight></Color_3>"
        "<GoalCriteria><_nDoClearBaddies>1</_nDoClearBaddies><_nScore>5000</_nScore></GoalCriteria>"
        "<StarThresholds><ST_1>1000</ST_1><ST_2>2000</ST_2><ST_3>5000</ST_3></StarThresholds></Level>";
    NoInstructions quiet;  // the first level's tutorial would add its scrim, bubble and arrow
    ScreenRig rig(twoMeters);
    rig.play(9);  // the boot screen has faded away
    start(rig, 0);
    rig.play(1);  // the fade-in, the tutorial step and the HUD's first animations
    const auto stats = rig.render();
    EXPECT_GT(stats.quads, 36);  // every tile is drawn
    EXPECT_LE(stats.drawCalls, 10);
}

TEST(LevelScreen, TheWinPanelAtRestAddsAtMostThreeDrawCallsToTheBoardBelowIt) {
    // One tap on the corner group clears it, which wins with the only move and earns all three stars.
    const std::string win = level("000111\n000111\n111000\n111000\n000111\n000111", "<_nScore>10</_nScore>", 1, 2);
    NoInstructions quiet;
    ScreenRig rig(win + win);
    rig.play(9);
    start(rig, 0);
    ASSERT_TRUE(rig.tapCell(0, 0) == platform::runtime::BoardCells::Answer::Ready);
    ASSERT_TRUE(rig.settle());
    ASSERT_EQ(rig.state(), "gameplay.GameendState");
    rig.play(4);  // the box has risen, the scrim darkened, the stars and their bursts are over
    const auto panels = open(rig, "GameEndPanel");
    ASSERT_EQ(panels.size(), 1u);
    auto* panel = dynamic_cast<platform::scene::DisplayObject*>(panels.front().get());
    ASSERT_NE(panel, nullptr);
    const auto over = rig.render();
    panel->setVisible(false);
    const auto alone = rig.render();
    panel->setVisible(true);
    EXPECT_GT(over.quads, alone.quads);  // the box is drawn
    EXPECT_LE(over.drawCalls - alone.drawCalls, 3) << over.drawCalls << " with the panel, " << alone.drawCalls << " without";
}
