// The end-of-level panel in the running app (booted in process), after a
// level really played to its end: a loss given up and replayed, a win and
// Next, Next after the regular levels' end, Back while the panel is shown,
// and the level left while the box's stars or an interstitial are still to
// come (under the sanitizers this is where anything freed would be touched).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/panels/panelManager/IPanelManager.h"
#include "core/storage/IStorageManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "core/app/Application.h"
#include "core/app/IApplicationContext.h"
#include "platform/runtime/KeyCodes.h"
#include "support/ShellRig.h"
#include "zintaro/game/fsm/states/GameState.h"
#include "zintaro/game/fsm/states/LevelSelectState.h"
#include "zintaro/game/panels/GameendPanel.h"
#include "zintaro/game/panels/LevelCompleteContent.h"
#include "zintaro/game/panels/LevelFailedContent.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/EventBusConstants.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/core/GameplayController.h"

namespace zintaro::game::panels {
namespace {

using settings::DataAccessor;
using settings::EventBusConstants;
using settings::PanelNames;
using testsupport::ShellRig;
using GE = gameplay::board::events::GameEvent;
namespace states = fsm::states;

// Levels 4 to 6 (indices 3 to 5) carry no tutorial: a fixed 4 x 4 board,
// one move; a goal that one move cannot meet (a loss) or meets (a win).
std::string levelFile() {
    // Builds one level as XML. The star thresholds are 1, 2 and 3, so a winning move worth 3
    // points or more earns all three stars, which the win test relies on.
    auto level = [](int key, int score, bool regularEnd) {
        return "<Level><_sKey>" + std::to_string(key) + "</_sKey><_nMovesAllowed>1</_nMovesAllowed>"
               "<_gLayout type=\"GridArray\">\n0011\n0011\n2233\n2233\n</_gLayout>"
               "<Color_0><_nWeight>1</_nWeight></Color_0><Color_1><_nWeight>1</_nWeight></Color_1>"
               "<Color_2><_nWeight>1</_nWeight></Color_2><Color_3><_nWeight>1</_nWeight></Color_3>"
               "<GoalCriteria><_nScore>" + std::to_string(score) + "</_nScore></GoalCriteria>"
               "<StarThresholds><ST_1>1</ST_1><ST_2>2</ST_2><ST_3>3</ST_3></StarThresholds>" +
               (regularEnd ? "<_bIsRegularLevelsEnd>true</_bIsRegularLevelsEnd>" : "") + "</Level>\n";
    };
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data><Levels>\n";
    // Three fillers take indices 0 to 2, so the levels under test start at index 3. Keys count
    // from one: index 3 has key 4. Key 7 gives the regular end a level after it, so that starting
    // none there is a real result.
    for (int i = 0; i < 3; ++i) text += level(i + 1, 1, false);
    text += level(4, 99999, false) + level(5, 1, false) + level(6, 1, true) + level(7, 1, false);
    return text + "</Levels></data>\n";
}

// Indices into the list above, not keys: 3 asks for 99999 points, 4 for 1 point, and 5 carries the
// regular-end mark.
constexpr int LOSS = 3, WIN = 4, REGULAR_END = 5;

// Boots the app as a member, then swaps in the levels above. Each test must check that the rig
// booted before using the helpers, since the constructor returns quietly when it did not.
struct Played {
    ShellRig rig;
    Played() {
        if (!rig.booted()) return;
        const std::string error = DataAccessor::instance().levelSystem()->initializeFromXml(levelFile(), "endpanel-levels.xml");
        // The ASSERT macros return from the function and cannot be used in a constructor, so a
        // parse error is only recorded here and the test runs on.
        if (!error.empty()) ADD_FAILURE() << error;
    }
    states::GameState* gameState() {
        return dynamic_cast<states::GameState*>(rig.fsm().getStateByName(states::GameState::Name));
    }
    // Into the level from level select, as the grid's choice does.
    bool enter(int level) {
        // Skipped when level select is already current, so the state is not requested twice.
        if (rig.state() != states::LevelSelectState::Name) rig.request(states::LevelSelectState::Name);
        // Unlocks the whole list, since no earlier level has been won in this run.
        for (auto& info : DataAccessor::instance().levelSystem()->levels()) info.isPlayableLevel = true;
        rig.sceneEvent(GE::LEVEL_SELECTED, platform::data::Value::map({{"level", level}}));
        // The state can be current before its gameplay exists, so both are awaited; the helpers
        // below dereference the gameplay unchecked. False means the limit ran out.
        return rig.runUntil([&] { return rig.state() == states::GameState::Name && gameState()->gameplay(); }, 120);
    }
    // The one move (the top-left pair), played to the level's end and the end panel.
    GameendPanel* playToTheEnd() {
        // Needs a successful enter() first. The level allows one move, so this click ends it
        // whether or not the goal is met.
        auto* board = gameState()->gameplay()->board();
        auto* tile = board->grid().getTileAt(0, 0);
        if (!tile) return nullptr;
        board->onHoverOverTile(tile);
        board->onTileClicked(tile);
        if (!rig.runUntil([&] { return rig.isOpen(PanelNames::GAMEEND_PANEL); }, 600)) return nullptr;
        return panel();
    }
    // Returns a plain pointer that owns nothing. A test that looks at the panel after it may have
    // closed must hold a shared reference as well.
    GameendPanel* panel() {
        auto open = rig.panels().getPanel(PanelNames::GAMEEND_PANEL);
        return open ? dynamic_cast<GameendPanel*>(open->front().get()) : nullptr;
    }
    bool pageViewed(const std::string& name) {
        const auto& calls = rig.analytics().calls;
        // A match at position 0 makes this a prefix test. The space after the name keeps "GameEnd"
        // from matching "GameEnd-Failed".
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind("pageView " + name + " ", 0) == 0; });
    }
    void back() {
        rig.boot().stage().onKey(true, platform::runtime::KEY_BACK);
        rig.boot().stage().onKey(false, platform::runtime::KEY_BACK);
    }
};

TEST(GameendPanelTest, ALossGivenUpThenReplayed) {
    Played p;
    ASSERT_TRUE(p.rig.booted());
    ASSERT_TRUE(p.enter(LOSS));
    auto* panel = p.playToTheEnd();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->failedContent());
    EXPECT_EQ(panel->failedContent()->headerText()->text(), "Out of Moves!");
    ASSERT_EQ(panel->failedContent()->rows().size(), 1u);
    // Listening starts before the tap, and the returned list fills as events arrive, so it is read
    // through the reference later.
    auto& declines = p.rig.hear(GE::DECLINE_EXTRA_MOVES);
    p.rig.run(1400);
    ASSERT_TRUE(p.rig.tap("doneButton"));
    EXPECT_EQ(declines.size(), 1u);
    EXPECT_TRUE(p.pageViewed("GameEnd-Failed"));
    p.rig.run(500);
    ASSERT_TRUE(p.rig.tap("replayBtn"));
    // Replay passes through level select. Without this wait the next one would succeed at once,
    // because the old level is still the current state right after the tap.
    ASSERT_TRUE(p.rig.runUntil([&] { return p.rig.state() == states::LevelSelectState::Name; }, 60));
    ASSERT_TRUE(p.rig.runUntil([&] { return p.rig.state() == states::GameState::Name && p.gameState()->gameplay(); }, 200));
    EXPECT_EQ(DataAccessor::instance().currentLevel(), LOSS);
    EXPECT_EQ(p.rig.state(), states::GameState::Name);
    // Gives a leftover of the old panel time to turn up over the replayed level.
    p.rig.run(700);
    EXPECT_FALSE(p.rig.isOpen(PanelNames::GAMEEND_PANEL));
}

TEST(GameendPanelTest, AWinAndNextStartTheNextLevel) {
    Played p;
    ASSERT_TRUE(p.rig.booted());
    ASSERT_TRUE(p.enter(WIN));
    auto* panel = p.playToTheEnd();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->completeContent());
    p.rig.run(2600);
    // The third star comes last, so it is checked after 2.6 s, when it must be fully visible.
    EXPECT_FLOAT_EQ(panel->completeContent()->earnedStar(3)->alpha(), 1);
    ASSERT_TRUE(p.rig.tap("nextBtn"));
    ASSERT_TRUE(p.rig.runUntil([&] { return p.rig.state() == states::LevelSelectState::Name; }, 60));
    ASSERT_TRUE(p.rig.runUntil([&] { return p.rig.state() == states::GameState::Name && p.gameState()->gameplay(); }, 200));
    // Index 4 leads to 5.
    EXPECT_EQ(DataAccessor::instance().currentLevel(), WIN + 1);
    EXPECT_EQ(p.rig.state(), states::GameState::Name);
}

TEST(GameendPanelTest, NextAfterTheRegularLevelsEndStartsNoLevelAndMarksTheGameCompletedOnce) {
    Played p;
    ASSERT_TRUE(p.rig.booted());
    ASSERT_TRUE(p.enter(REGULAR_END));
    ASSERT_TRUE(p.playToTheEnd());
    auto& completed = p.rig.hear(GE::REGULAR_LEVELS_COMPLETED);
    p.rig.run(1200);
    ASSERT_TRUE(p.rig.tap("nextBtn"));
    // A level that must not start gives no condition to wait for, so a fixed time passes before
    // the state is checked.
    p.rig.run(1200);
    EXPECT_EQ(p.rig.state(), states::LevelSelectState::Name);
    EXPECT_EQ(completed.size(), 1u);
    // Still 5, although index 6 exists in the list.
    EXPECT_EQ(DataAccessor::instance().currentLevel(), REGULAR_END);
    auto* store = core::app::Application::context()->getRealization<core::storage::IStorageManager>();
    EXPECT_EQ(store->loadData("regularLevelsCompleted").str(), "true");
    EXPECT_FALSE(p.rig.isOpen(PanelNames::GAMEEND_PANEL));
}

TEST(GameendPanelTest, BackWhileShownLeavesForLevelSelectWithoutAdOrDecline) {
    Played p;
    ASSERT_TRUE(p.rig.booted());
    ASSERT_TRUE(p.enter(LOSS));
    ASSERT_TRUE(p.playToTheEnd());
    // Both lists start once the panel is open, so they hold only what happens from here on.
    auto& ads = p.rig.hear(GE::SHOW_INTERSTITIAL_AD);
    auto& declines = p.rig.hear(GE::DECLINE_EXTRA_MOVES);
    p.rig.run(1400);
    p.back();
    // Checked with no time run in between: Back changes the state at once, while the panel gets a
    // further 700 ms to go.
    EXPECT_EQ(p.rig.state(), states::LevelSelectState::Name);
    p.rig.run(700);
    EXPECT_FALSE(p.rig.isOpen(PanelNames::GAMEEND_PANEL));
    EXPECT_TRUE(ads.empty());
    EXPECT_TRUE(declines.empty());
}

TEST(GameendPanelTest, TheLevelLeftWhileStarsAreStillToComeTouchesNothingOfIt) {
    // Three moments while the panel is still building up; each gets a fresh app.
    for (int at : {200, 1000, 1250}) {
        SCOPED_TRACE("Back " + std::to_string(at) + " ms after the panel opened");
        Played p;
        ASSERT_TRUE(p.rig.booted());
        ASSERT_TRUE(p.enter(WIN));
        auto* panel = p.playToTheEnd();
        ASSERT_TRUE(panel);
        // Shared ownership keeps the object alive after the panel manager lets go of it, so that
        // isDisposed() can be read at the end.
        auto keep = panel->shared();
        p.rig.run(at);
        p.back();
        // Runs well past the time the last star would have appeared: even the earliest Back ends
        // at 3200 ms, against the 2600 ms the win test allows.
        p.rig.run(3000);
        EXPECT_TRUE(keep->isDisposed());
        EXPECT_FALSE(p.rig.isOpen(PanelNames::GAMEEND_PANEL));
    }
}

TEST(GameendPanelTest, TheLevelLeftWhileAnInterstitialIsPendingRunsNoWayOut) {
    Played p;
    ASSERT_TRUE(p.rig.booted());
    ASSERT_TRUE(p.enter(WIN));
    auto* panel = p.playToTheEnd();
    ASSERT_TRUE(panel);
    auto& player = *DataAccessor::instance().playerData();
    player.setHighestLevelCompleted(12);
    // The desktop ad service fetches on the first ask; it is ready a turn later.
    player.canWatchInterstitialAd();
    p.rig.run(1400);
    // Without an ad ready, Next would have nothing to wait for and the rest of the test would
    // prove nothing.
    ASSERT_TRUE(player.canWatchInterstitialAd());
    auto& ads = p.rig.hear(GE::SHOW_INTERSTITIAL_AD);
    // Registered after enter(), whose own LEVEL_SELECTED would otherwise be counted. An empty list
    // at the end shows that Next never went on to choose a level.
    auto& selected = p.rig.hear(GE::LEVEL_SELECTED);
    ASSERT_TRUE(p.rig.tap("nextBtn"));
    ASSERT_EQ(ads.size(), 1u);
    p.rig.run(1000);
    EXPECT_EQ(p.rig.state(), states::GameState::Name) << "waiting for the ad";
    // The Back key goes to the ad on screen, which ignores it.
    p.back();
    EXPECT_EQ(p.rig.state(), states::GameState::Name) << "the ad took the key";
    // The level is left under the ad all the same (the game's Back event); the ad closes afterwards.
    p.rig.sceneEvent(EventBusConstants::UI_EVENT_BACK_BUTTON_PRESSED, {}, EventBusConstants::TOPIC_UI);
    EXPECT_EQ(p.rig.state(), states::LevelSelectState::Name);
    p.rig.run(600);
    p.rig.tap("adClose");
    // Time for the closing ad to report back; a way out still pending would select the next level
    // here.
    p.rig.run(1000);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(p.rig.state(), states::LevelSelectState::Name);
}

}  // namespace
}  // namespace zintaro::game::panels
