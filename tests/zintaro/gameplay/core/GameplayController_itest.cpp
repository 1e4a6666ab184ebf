// The gameplay controller and its state machine as the game state runs them:
// real board model, state machines, panel manager and SQLite store, with
// recording analytics and stand-in screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "core/ads/IAdMediator.h"
#include "core/fsm/IFSM.h"
#include "core/panels/Panel.h"
#include "support/GameplayRig.h"
#include "zintaro/game/fsm/AppFsmChangeStateEvent.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/base/BaseObjectView.h"
#include "zintaro/gameplay/board/base/ObjectUpdateEvent.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/core/GameplayController.h"
#include "zintaro/gameplay/core/GuiEvent.h"
#include "zintaro/gameplay/core/events/GameplayFSMStateChangeEvent.h"

using testsupport::GameplayRig;
using testsupport::NotingPanel;
using zintaro::game::settings::DataAccessor;
using zintaro::gameplay::board::events::GameEvent;
using zintaro::gameplay::core::GameplayController;
using zintaro::gameplay::core::GuiEvent;
using platform::data::Value;

namespace {

// One tap on (0, 0) clears four tiles: more than the goal and every star threshold.
const std::string WIN = GameplayRig::level("0011\n0011", 2, 5, 1);
// The one move allowed cannot reach the goal.
const std::string LOSS = GameplayRig::level("0011\n0011", 2, 1, 1000000);

// Repeats one level text n times, so that indices 0 to n - 1 can be entered and the tests can
// choose whether theirs is the last level.
std::string levels(const std::string& level, int n) {
    std::string all;
    for (int i = 0; i < n; ++i) all += level;
    return all;
}

// Position of the first call that starts with the prefix, or -1. The tests compare positions to
// prove an order, so they first check that the earliest one is not -1; otherwise a missing call
// would pass as an early one.
int indexOf(const std::vector<std::string>& calls, const std::string& prefix) {
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].rfind(prefix, 0) == 0) return int(i);
    return -1;
}

// Panel names in the order they were opened, repeats included. The record is static, and the tests
// that build several rigs in a loop rely on each rig starting with an empty one.
std::vector<std::string> openedNames() {
    std::vector<std::string> names;
    for (const auto& [name, data] : NotingPanel::openings()) names.push_back(name);
    return names;
}

// Plays one move to the end state, for a win and a loss alike. A failed ASSERT here leaves only
// this helper, so the calling test goes on with its own checks.
void playToEnd(GameplayRig& rig) {
    // The board has to be at rest before the tap; the second settle plays the move out and lets
    // the machine change state.
    ASSERT_TRUE(rig.settle());
    ASSERT_TRUE(rig.tap(0, 0));
    ASSERT_TRUE(rig.settle());
    ASSERT_EQ(rig.state(), "gameplay.GameendState");
}

class Mediator : public core::ads::IAdMediator {
public:
    bool checkOptInAdAvailability() override { return true; }
    bool checkInterstitialAdAvailability() override { return true; }
    bool showAd(const std::string& placement) override {
        // Recorded before the answer is given, so a refused request is listed too.
        shown.push_back(placement);
        return available;
    }
    bool available = true;
    std::vector<std::string> shown;
};

}  // namespace

TEST(GameplayController, IsPlayingRightAfterItsSetupAndStartsTheLevelWithItsReports) {
    GameplayRig rig(levels(WIN, 3));
    // The report must carry the count as it was before this page view, 7, and leave 8 behind.
    DataAccessor::instance().setNumPageViews(7);
    rig.enter(2);
    // Neither a tick nor a settle is asked for between enter and this check, so the playing state
    // has to be reached by the entry itself.
    EXPECT_EQ(rig.state(), "GamePlayState");
    const std::string id = DataAccessor::instance().gameplayId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(rig.callsStartingWith("beginGamePlay"), std::vector<std::string>{"beginGamePlay " + id + " 2 false score"});
    EXPECT_EQ(rig.callsStartingWith("pageView GameStart"),
              std::vector<std::string>{"pageView GameStart 7 {\"GamePlayId\":\"" + id + "\",\"Page\":\"GameStart\"}"});
    EXPECT_EQ(DataAccessor::instance().numPageViews(), 8);
}

TEST(GameplayController, AThreeStarWinSavesTheScoreBeforeTheReportAndGivesTheLifeBack) {
    GameplayRig rig(levels(WIN, 4));
    auto* player = DataAccessor::instance().playerData();
    player->setHighestLevelCompleted(11);  // lives count from here on
    ASSERT_TRUE(player->isLivesSystemActive());
    // Read before the level is entered: entering takes one life, and the win has to bring the
    // count back to this value.
    const int lives = player->getNumLivesLeft();
    rig.enter(3);
    EXPECT_EQ(player->getNumLivesLeft(), lives - 1);
    playToEnd(rig);
    const auto& calls = rig.analytics.calls;
    // The space after the 3 keeps the prefix from matching a level such as 30.
    const int saved = indexOf(calls, "save highScore_level3 ");
    const int ended = indexOf(calls, "endGamePlay");
    const int page = indexOf(calls, "pageView GameEnd-Succeeded");
    // The three checks form one chain: the score is saved, then the play record ends, then the
    // page is reported. A missing call has position -1 and breaks the chain at its own check.
    ASSERT_GE(saved, 0);
    ASSERT_GT(ended, saved);
    ASSERT_GT(page, ended);
    EXPECT_NE(calls[size_t(ended)].find("\"Stars\":3"), std::string::npos) << calls[size_t(ended)];
    // The score is far from equal to the goal of 1, yet the progress stays at 100.
    EXPECT_NE(calls[size_t(ended)].find("\"PercentWinProgress\":100"), std::string::npos) << calls[size_t(ended)];
    EXPECT_EQ(indexOf(calls, "pageView LevelFailed"), -1);
    EXPECT_EQ(player->getNumLivesLeft(), lives);
    // One score has to be found in three places: the level list in memory, the aggregator and the
    // store.
    const double best = DataAccessor::instance().levelSystem()->levels()[3].highScore;
    EXPECT_EQ(best, DataAccessor::instance().scoreAggregator().score());
    EXPECT_EQ(rig.store().loadData("highScore_level3").asNumber(), best);
    EXPECT_EQ(openedNames(), std::vector<std::string>{"GameEndPanel"});
    EXPECT_GE(rig.saveRequests, 1);
}

TEST(GameplayController, ALossReportsOnlyTheFailureUntilTheDeclineOrAPurchaseBringsThePlayBack) {
    GameplayRig rig(levels(LOSS, 2));
    rig.enter(1);
    // Kept as a reference, so the later checks read the live counters and not a copy from before
    // the loss.
    auto& statistics = *DataAccessor::instance().statistics();
    playToEnd(rig);
    // The play record stays open after a loss, because bought moves may still continue the same
    // play.
    EXPECT_EQ(rig.callsStartingWith("endGamePlay").size(), 0u);
    ASSERT_EQ(rig.callsStartingWith("pageView LevelFailed").size(), 1u);
    EXPECT_NE(rig.callsStartingWith("pageView LevelFailed")[0].find("\"Level\":\"1\""), std::string::npos);
    EXPECT_EQ(indexOf(rig.analytics.calls, "save highScore"), -1);
    // The count goes up at each end of the level, lost ones included: 1 here and 2 after the
    // second loss.
    EXPECT_EQ(statistics.getStatistics("levelCompleteCount"), 1);

    // Extra moves bought: the board continues and the machine plays again; a second loss is reported again.
    rig.bus().dispatchSceneEventWith(GameEvent::ADD_EXTRA_MOVES, Value::map({{"moves", 5}}));
    // Checked straight after the dispatch, so the return to play needs no tick.
    EXPECT_EQ(rig.state(), "GamePlayState");
    ASSERT_TRUE(rig.settle());
    auto* board = rig.gameplay().board();
    // The goal of 1000000 stays out of reach, so the level ends when the 5 added moves are used
    // up. The bound of 20 leaves ample room for that and turns a level that never ends into a
    // failed check instead of a hang.
    for (int i = 0; i < 20 && !board->isGameCompleted(); ++i) {
        ASSERT_TRUE(rig.tapAnyGroup());
        ASSERT_TRUE(rig.settle());
    }
    ASSERT_TRUE(board->isGameCompleted());
    // The board can be complete before the state machine has followed it, hence one more settle
    // before the state is read.
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.state(), "gameplay.GameendState");
    EXPECT_EQ(rig.callsStartingWith("pageView LevelFailed").size(), 2u);
    EXPECT_EQ(statistics.getStatistics("levelCompleteCount"), 2);
    EXPECT_EQ(openedNames(), (std::vector<std::string>{"GameEndPanel", "GameEndPanel"}));

    // The decline, as the end panel's failed content sends it, ends the record as failed.
    rig.bus().dispatchSceneEventWith(GameEvent::DECLINE_EXTRA_MOVES);
    const auto ended = rig.callsStartingWith("endGamePlay");
    // Two losses were reported, but the play they belong to is closed once, by the decline.
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NE(ended[0].find(" Failed "), std::string::npos) << ended[0];
    EXPECT_EQ(rig.callsStartingWith("pageView GameEnd-Failed").size(), 1u);
    // A lost level saves no best score, neither at the loss nor at the decline.
    EXPECT_EQ(indexOf(rig.analytics.calls, "save highScore"), -1);
}

TEST(GameplayController, TheFirstLevelReportsSuccessWithFullProgressAndANotANumberBestCountsAsZero) {
    // The first level has no goal: only its tutorial ends it.
    GameplayRig rig(GameplayRig::level("0011\n0011", 2, -1, 0, "") + WIN);
    // A reference into the level list, so the save further down is visible through it.
    auto& info = DataAccessor::instance().levelSystem()->levels()[0];
    // Every ordered comparison with NaN is false, so a plain "score is greater than best" would
    // never store a first score. The save has to treat NaN as zero, and this check makes sure the
    // test starts from that case.
    ASSERT_TRUE(std::isnan(info.highScore));
    rig.enter(0);
    ASSERT_TRUE(rig.settle());
    ASSERT_TRUE(rig.tap(0, 0));
    ASSERT_TRUE(rig.settle());
    const double score = DataAccessor::instance().scoreAggregator().score();
    // With a score of zero the later comparison could not tell a saved best from an untouched
    // start.
    ASSERT_GT(score, 0);
    // The tutorial's next-level step: the level's end, then the save.
    rig.bus().dispatchSceneEventWith(GameEvent::LEVEL_COMPLETED);
    rig.bus().dispatchSceneEventWith(GameEvent::REQUEST_SAVE_LEVEL_SCORE);
    EXPECT_EQ(rig.state(), "gameplay.GameendState");
    const auto ended = rig.callsStartingWith("endGamePlay");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NE(ended[0].find(" Succeeded "), std::string::npos) << ended[0];
    EXPECT_NE(ended[0].find("\"PercentWinProgress\":100"), std::string::npos) << ended[0];
    // This level has no goal to miss, so its end must count as a success and not go down the path
    // of a loss.
    EXPECT_EQ(rig.callsStartingWith("pageView LevelFailed").size(), 0u);
    EXPECT_EQ(info.highScore, score);
    EXPECT_EQ(rig.store().loadData("highScore_level0").asNumber(), score);
}

TEST(GameplayController, OnlyTheRatingLevelsAskForARating) {
    struct Case {
        int index;
        bool rating;
    };
    // Indices start at 0, so these are level numbers 18, 19, 37 and 38. Each rating level is
    // paired with the one right after it, which must not ask.
    for (const Case& c : {Case{17, true}, Case{18, false}, Case{36, true}, Case{37, false}}) {
        SCOPED_TRACE("level number " + std::to_string(c.index + 1));
        // Forty levels keep the highest index used, 37, clear of the last level.
        GameplayRig rig(levels(WIN, 40));
        rig.enter(c.index);
        playToEnd(rig);
        // The whole list is compared, so the rating popup must come after the end panel and
        // nothing else may open.
        std::vector<std::string> expected{"GameEndPanel"};
        if (c.rating) expected.push_back("RateGamePopup");
        EXPECT_EQ(openedNames(), expected);
    }
}

TEST(GameplayController, PausedTheLevelGetsNoTicksButItsRendersAndOneResumeIsTaken) {
    GameplayRig rig(levels(WIN, 2));
    rig.enter(1);
    ASSERT_TRUE(rig.settle());
    ASSERT_TRUE(rig.tap(0, 0));
    // Sent straight after the tap, without a settle, so the pause catches the move halfway.
    rig.bus().dispatchSceneEventWith(GuiEvent::PauseButtonActivated);
    EXPECT_EQ(rig.state(), "gameplay.PausedState");
    EXPECT_EQ(openedNames(), std::vector<std::string>{"PausePanel"});
    auto* board = rig.gameplay().board();
    // Taken after the pause; the same value must still stand after the paused ticks and appear in
    // the pause report.
    const double score = DataAccessor::instance().scoreAggregator().score();
    // Counts its draws, to show that rendering goes on while the updates stop.
    struct CountingView : zintaro::gameplay::board::base::BaseObjectView {
        int renders = 0;
        void renderView(double) override { ++renders; }
    } view;
    zintaro::gameplay::board::base::ObjectUpdateEvent add(zintaro::gameplay::board::base::ObjectUpdateEvent::AddViewObject,
                                                          static_cast<zintaro::gameplay::board::base::BaseObjectView*>(&view));
    rig.bus().dispatchEvent(add);
    rig.tick(60);  // two seconds paused: the move does not go on, the views are drawn
    EXPECT_FALSE(board->isMoveOver());
    EXPECT_EQ(DataAccessor::instance().scoreAggregator().score(), score);
    // One render for each of the 60 ticks, paused or not.
    EXPECT_EQ(view.renders, 60);
    zintaro::gameplay::board::base::ObjectUpdateEvent remove(zintaro::gameplay::board::base::ObjectUpdateEvent::RemoveViewObject,
                                                             static_cast<zintaro::gameplay::board::base::BaseObjectView*>(&view));
    // The view was declared after the rig and so is destroyed before it; it has to be out of the
    // registry by then.
    rig.bus().dispatchEvent(remove);
    const std::string id = DataAccessor::instance().gameplayId();
    // The expected line holds the score cut to a whole number.
    EXPECT_EQ(rig.callsStartingWith("pauseGamePlay"), std::vector<std::string>{"pauseGamePlay " + id + " 1 " + std::to_string(int(score))});

    // Resume and Back during the popup's fade-out: the second request finds the level playing.
    rig.bus().dispatchSceneEventWith(GuiEvent::ResumeButtonActivated);
    rig.bus().dispatchSceneEventWith(GuiEvent::ResumeButtonActivated);
    EXPECT_EQ(rig.state(), "GamePlayState");
    // Two requests were sent and one report is expected, because the second no longer finds the
    // paused state.
    EXPECT_EQ(rig.callsStartingWith("resumeGamePlay"), std::vector<std::string>{"resumeGamePlay " + id + " 1 score"});
    ASSERT_TRUE(rig.settle());
    // The move that the pause interrupted is carried to its end and not dropped.
    EXPECT_TRUE(board->isMoveOver());
    // After the level's end the pause button does nothing.
    ASSERT_TRUE(rig.settle());
    ASSERT_TRUE(board->isGameCompleted());
    rig.bus().dispatchSceneEventWith(GuiEvent::PauseButtonActivated);
    // Only says that the pause was not taken. The unchanged number of pause reports confirms it
    // from the other side.
    EXPECT_NE(rig.state(), "gameplay.PausedState");
    EXPECT_EQ(rig.callsStartingWith("pauseGamePlay").size(), 1u);
}

TEST(GameplayController, TheSoundSwitchSavesEachTimeAndMenuReportsNoResume) {
    GameplayRig rig(levels(WIN, 2));
    rig.enter(1);
    auto* settings = DataAccessor::instance().gameSettings();
    ASSERT_TRUE(settings->musicOn());
    rig.bus().dispatchSceneEventWith(GuiEvent::PauseButtonActivated);
    // A baseline, so that saves requested before the switches are used do not enter the count.
    const int before = rig.saveRequests;
    rig.bus().dispatchSceneEventWith(GuiEvent::MuteSoundButton, Value::map({{"musicState", false}}));
    EXPECT_FALSE(settings->musicOn());
    // Music is left on here on purpose: the mute sent after the level is gone would turn it off if
    // something still listened.
    rig.bus().dispatchSceneEventWith(GuiEvent::MuteSoundButton, Value::map({{"musicState", true}}));
    EXPECT_TRUE(settings->musicOn());
    rig.bus().dispatchSceneEventWith(GuiEvent::VibrationButton, Value::map({{"vibrationState", true}}));
    EXPECT_TRUE(settings->vibrationOn());
    // Three switch events give three save requests. They are not gathered into one, and the
    // vibration switch counts like the music switch.
    EXPECT_EQ(rig.saveRequests - before, 3);
    // Menu: the level is left from the pause; the paused state goes without its exit.
    rig.leave();
    // Leaving from the pause is not a return to play, so it must not be reported as one.
    EXPECT_EQ(rig.callsStartingWith("resumeGamePlay").size(), 0u);
    rig.bus().dispatchSceneEventWith(GuiEvent::MuteSoundButton, Value::map({{"musicState", false}}));
    EXPECT_TRUE(settings->musicOn());
    EXPECT_EQ(rig.saveRequests - before, 3);
}

TEST(GameplayController, ASecondLevelEndInTheEndStateIsNotTaken) {
    GameplayRig rig(levels(LOSS, 1));
    rig.enter(0);
    playToEnd(rig);
    // Both counts are taken once the first end is complete, so that any repeated report or panel
    // shows as growth.
    const size_t calls = rig.analytics.calls.size();
    const size_t opened = NotingPanel::openings().size();
    rig.bus().dispatchSceneEventWith(GameEvent::LEVEL_COMPLETED);
    EXPECT_EQ(rig.state(), "gameplay.GameendState");
    EXPECT_EQ(rig.analytics.calls.size(), calls);
    EXPECT_EQ(NotingPanel::openings().size(), opened);
    // Nor can the board end it twice: ticking on in the end state sends nothing more.
    rig.tick(200);
    EXPECT_EQ(NotingPanel::openings().size(), opened);
}

TEST(GameplayController, TheInterstitialRunsTheLeaveCallbackOnceAndOnlyForItsOwnAd) {
    // One course of an ad: what the provider answers, which events follow, how often the leave
    // callback has run right after the request and at the end, and which pages were reported in
    // order.
    struct Case {
        const char* name;
        bool mediator;
        bool available;
        std::vector<const char*> events;
        int runsAfterRequest;
        int runsAtEnd;
        std::vector<std::string> pages;
    };
    // The callback waits only when an ad is really showing. With no provider, or with one that
    // refuses, it runs inside the request, and a later AdStopped must neither run it again nor add
    // a page. After a click, the stop still runs the callback but reports no completion.
    const std::vector<Case> cases = {
        {"no mediator: allowed, nothing to wait for", false, false, {}, 1, 1, {"AdInterstitialStart"}},
        {"no ad to show", true, false, {"AdMediatorEvent.AdStopped"}, 1, 1, {"AdInterstitialStart"}},
        {"shown, clicked then stopped", true, true, {"AdMediatorEvent.AdClicked", "AdMediatorEvent.AdStopped"}, 0, 1,
         {"AdInterstitialStart", "AdInterstitialClicked"}},
        {"shown, failed", true, true, {"AdMediatorEvent.AdFailed"}, 0, 1, {"AdInterstitialStart", "AdInterstitialFailed"}},
        {"shown, stopped", true, true, {"AdMediatorEvent.AdStopped"}, 0, 1, {"AdInterstitialStart", "AdInterstitialComplete"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayRig rig(levels(LOSS, 1));
        Mediator mediator;
        mediator.available = c.available;
        // The accessor is shared by all cases and keeps a plain pointer, so the local mediator is
        // taken out again at the end of the round.
        if (c.mediator) DataAccessor::instance().setAdMediator(&mediator);
        rig.enter(0);
        playToEnd(rig);
        // An ad of someone else's (a rewarded ad) before the request changes nothing.
        platform::events::Event other("AdMediatorEvent.AdStopped");
        // The stop of a foreign ad arrives while no interstitial is pending. It must not be
        // remembered and taken as the answer to the request that follows.
        rig.bus().dispatchEvent(other);
        int runs = 0;
        // The function travels in the event data as a shared pointer. It leaves the level while
        // the event that triggered it is still being dispatched, as an end-panel action does, so
        // the caller has to cope with losing the level at that point.
        auto callback = std::make_shared<GameplayController::InterstitialCallback>([&] {
            ++runs;
            // Every end-panel action leaves the level.
            rig.leave();
        });
        rig.bus().dispatchSceneEventWith(GameEvent::SHOW_INTERSTITIAL_AD, Value::map({{"callback", Value::shared(callback)}}));
        EXPECT_EQ(runs, c.runsAfterRequest);
        for (const char* type : c.events) {
            platform::events::Event e(type);
            rig.bus().dispatchEvent(e);
        }
        EXPECT_EQ(runs, c.runsAtEnd);
        std::vector<std::string> pages;
        // Cuts out the page name: "pageView " is 9 characters long, and the name runs to the next
        // space. In "pageView AdInterstitialStart 7 ..." that space is at 28, which gives the 19
        // characters of "AdInterstitialStart".
        for (const auto& line : rig.callsStartingWith("pageView AdInterstitial")) pages.push_back(line.substr(9, line.find(' ', 9) - 9));
        EXPECT_EQ(pages, c.pages);
        // The provider is asked exactly once, also in the case where it refuses.
        if (c.mediator) EXPECT_EQ(mediator.shown, std::vector<std::string>{"InterstitialAd"});
        DataAccessor::instance().setAdMediator(nullptr);
        rig.turn();
    }
}

TEST(GameplayController, AnIgnoredRequestForTheCurrentStateAndAStateChangeRunWithinTheirDispatch) {
    GameplayRig rig(levels(WIN, 1));
    rig.enter(0);
    // Asks for the state the machine is already in. The panel list at the end holds only the pause
    // panel, so this request opened nothing.
    zintaro::gameplay::core::events::GameplayFSMStateChangeEvent same("GamePlayState");
    rig.bus().dispatchEvent(same);
    EXPECT_EQ(rig.state(), "GamePlayState");
    zintaro::gameplay::core::events::GameplayFSMStateChangeEvent pause("gameplay.PausedState");
    rig.bus().dispatchEvent(pause);
    // No tick lies between the dispatch and this check, so the change is complete when
    // dispatchEvent returns.
    EXPECT_EQ(rig.state(), "gameplay.PausedState");
    EXPECT_EQ(openedNames(), std::vector<std::string>{"PausePanel"});
}

TEST(GameplayController, PowerupsTheFirstWinOfTheLastLevelAndTheLeaveRequest) {
    {
        // A row powerup on the board: tapping it is one powerup used.
        GameplayRig rig(GameplayRig::level("0101\n1010\n0101", 2, 5, 1000000));
        rig.enter(0);
        ASSERT_TRUE(rig.settle());
        // The layout is a checkerboard in which no two neighbours match, so the tap can only work
        // through the powerup set here. The huge goal keeps the level from being won by it.
        rig.gameplay().board()->grid().getTileAt(0, 0)->setPowerupTypeBit(8);
        ASSERT_TRUE(rig.tap(0, 0));
        ASSERT_TRUE(rig.settle());
        const std::string id = DataAccessor::instance().gameplayId();
        EXPECT_EQ(rig.callsStartingWith("increaseCounter"), std::vector<std::string>{"increaseCounter PowerupsUsed 1 " + id});
        // A plain group is no powerup.
        ASSERT_TRUE(rig.tapAnyGroup());
        ASSERT_TRUE(rig.settle());
        // The count stays at the one from the powerup.
        EXPECT_EQ(rig.callsStartingWith("increaseCounter").size(), 1u);
    }
    struct Case {
        // The best score known before the win decides whether the level counts as newly completed.
        // NaN and 0 both mean not yet won, so the event goes out; with 120 stored the win is a
        // repeat and nothing is sent.
        double storedBest;
        bool sent;
    };
    for (const Case& c : {Case{std::numeric_limits<double>::quiet_NaN(), true}, Case{0, true}, Case{120, false}}) {
        SCOPED_TRACE(c.storedBest);
        GameplayRig rig(levels(WIN, 3));
        // Set before the level is entered, so the value is in place for the whole play. Index 2 is
        // the last of the three levels.
        DataAccessor::instance().levelSystem()->levels()[2].highScore = c.storedBest;
        rig.enter(2);
        playToEnd(rig);
        EXPECT_EQ(rig.callsStartingWith("customEvent ContentComplete").size(), c.sent ? 1u : 0u);
    }
    {
        // The level-select request of the GUI events leaves the level (the app state request goes out).
        GameplayRig rig(levels(WIN, 1));
        rig.enter(0);
        std::vector<std::string> requests;
        // Records the state each application request asks for, in place of the application's own
        // machine.
        auto key = rig.bus().addEventClassListener<zintaro::game::fsm::AppFsmChangeStateEvent>(
            std::function<void(zintaro::game::fsm::AppFsmChangeStateEvent&)>(
                [&](zintaro::game::fsm::AppFsmChangeStateEvent& e) { requests.push_back(e.type()); }));
        rig.bus().dispatchSceneEventWith(GuiEvent::GameplayLevelSelectPanel);
        EXPECT_EQ(requests, std::vector<std::string>{"LevelsSelectState"});
        // The listener refers to the local list, which is destroyed before the rig, so it is taken
        // off the bus first.
        rig.bus().removeEventClassListener<zintaro::game::fsm::AppFsmChangeStateEvent>(key);
    }
}
