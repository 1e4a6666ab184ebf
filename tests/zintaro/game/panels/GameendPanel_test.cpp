// The end-of-level panel opened by the real panel manager on the real board
// model's goal, with the package's layouts and media, the player data, an ad
// mediator the test sets and a coin shop answering as the game's does, on the
// animation clock alone: what it shows by outcome and when, the ways out with
// the order of what they send, Replay without lives, the interstitial path, a
// leave that starts once, a purchase and a decline, and the panel closed or
// gone before its timers.
#include <gtest/gtest.h>

#include <functional>

#include "core/ui/components/textfield/QovTextField.h"
#include "core/ui/guiSystem/Control.h"
#include "platform/scene/Image.h"
#include "support/EndPanelRig.h"
#include "zintaro/game/fsm/AppFsmChangeStateEvent.h"
#include "zintaro/game/panels/BuyMovesButton.h"
#include "zintaro/game/panels/GameendPanel.h"
#include "zintaro/game/panels/LevelCompleteContent.h"
#include "zintaro/game/panels/LevelFailedContent.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/PlayerData.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/goals/Goal.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/ui/shop/CoinsDisplay.h"

namespace zintaro::game::panels {
namespace {

using testsupport::EndPanelRig;
using testsupport::NotedPopup;
using GE = gameplay::board::events::GameEvent;
using gameplay::board::utils::GameProperties;
using platform::data::Value;

// The reason handed to openEndPanel has to agree with the goal as outcome() leaves it: WIN goes
// with a met goal and brings up the complete content, OUT_OF_MOVES with an unmet one and brings up
// the failed content with its offer of moves.
constexpr const char* OUT_OF_MOVES = "GAMEOVER_REASON_MOVES_EMPTY";
constexpr const char* WIN = "GAMEOVER_REASON_WIN";
// The target lies between the two scores outcome() sets, so 600 meets it and 100 does not.
const std::string SCORE_GOAL = "<_nScore>500</_nScore>";

// What leaves the panel, in order: app-state requests and the scene events of a way out.
struct Journal {
    // Held by reference and used again in the destructor, so the rig must outlive the journal.
    // Each test declares the rig first, and locals are destroyed in reverse order.
    EndPanelRig& rig;
    std::vector<std::string> lines;
    platform::events::ListenerKey stateKey;
    std::vector<std::pair<std::string, platform::events::ListenerKey>> keys;
    explicit Journal(EndPanelRig& r) : rig(r) {
        // The listener captures this, so a Journal must stay where it was built. Listening by
        // event class catches a request for whichever state, and the line carries the state's own
        // type, as in "state LevelsSelectState".
        stateKey = rig.bus().addEventClassListener<fsm::AppFsmChangeStateEvent>(
            [this](fsm::AppFsmChangeStateEvent& e) { lines.push_back("state " + std::string(e.type())); });
        // The order of this list has no effect on the journal. Lines are appended as events are
        // dispatched, and that gives the order the tests compare.
        for (auto type : {GE::LEVEL_SELECTED, GE::REGULAR_LEVELS_COMPLETED, GE::GAMEEND_PANEL_CLOSE, GE::SHOW_INTERSTITIAL_AD,
                          GE::DECLINE_EXTRA_MOVES}) {
            keys.emplace_back(std::string(type), rig.bus().addSceneEventListener(type, [this, type](platform::events::Event& e) {
                std::string line(type);
                // The level is written only when the event carries one, so a selection reads
                // "LEVEL_SELECTED 1" while the events without a level stay as their bare type.
                if (e.data().has("level")) line += " " + std::to_string(e.data()["level"].asInt());
                lines.push_back(line);
            }));
        }
    }
    // The bus would otherwise keep lambdas pointing at a dead journal. A scene listener is removed
    // by type and key together, which is why the pairs are stored.
    ~Journal() {
        rig.bus().removeEventClassListener<fsm::AppFsmChangeStateEvent>(stateKey);
        for (auto& [type, key] : keys) rig.bus().removeSceneEventListener(type, key);
    }
};

// The goal met (a score of 600, every star) or not.
void outcome(EndPanelRig& rig, bool won) {
    auto& score = settings::DataAccessor::instance().scoreAggregator();
    score.reset();
    // The aggregator is fed tile by tile and the statistics get their number directly, so both
    // must be changed together if the scores here ever change.
    for (int i = 0; i < (won ? 60 : 10); ++i) score.addScoreForDestructibleTile();
    auto& stats = *rig.goal().boardStats();
    stats.setScore(won ? 600 : 100);
    // Sent by hand after the score is set, so that whoever listens for the update reads the new
    // number.
    stats.dispatchEventWith(GE::STATISTICS_UPDATED);
    ASSERT_EQ(rig.goal().isDone(), won);
}

// Gives null for an empty pointer or a panel of another class. The result is only borrowed: the
// caller's shared_ptr keeps the panel alive, which lets tests ask isDisposed() after the manager
// has let it go.
GameendPanel* endPanel(const std::shared_ptr<core::panels::IPanel>& panel) { return dynamic_cast<GameendPanel*>(panel.get()); }

// Asks the manager, not the panel. A panel that is fading out still counts as open and turns false
// when the manager has dropped it.
bool isOpen(EndPanelRig& rig) { return rig.panels().getPanel("GameEndPanel").has_value(); }

TEST(GameendPanelTest, WhatItShowsByOutcomeAndWhen) {
    struct Shape {
        int width, height;
    };
    // The first shape is the base size; the second is wider and the third taller, so that spare
    // room appears once at the sides and once above and below. The box must rest at the same
    // content coordinates on all three.
    for (const Shape shape : {Shape{480, 740}, Shape{600, 740}, Shape{480, 900}}) {
        for (bool won : {true, false}) {
            SCOPED_TRACE(std::string(won ? "won" : "lost") + " on " + std::to_string(shape.width) + " x " +
                         std::to_string(shape.height));
            // A new rig for each combination, so no clock, score or panel is carried over from the
            // previous one.
            EndPanelRig rig(1, EndPanelRig::level(SCORE_GOAL), 0, shape.width, shape.height);
            outcome(rig, won);
            auto panel = rig.openEndPanel(won ? WIN : OUT_OF_MOVES);
            auto* p = endPanel(panel);
            ASSERT_TRUE(p);
            // Times given to clockTo count from the latest mark. Here that is the opening of the
            // panel, elsewhere it is a tap.
            rig.markClock();
            EXPECT_EQ(p->completeContent() != nullptr, won);
            EXPECT_EQ(p->failedContent() != nullptr, !won);
            EXPECT_EQ(p->coinsDisplay() != nullptr, !won);
            ASSERT_TRUE(p->scrim());
            auto* box = p->content();
            // Below the screen until 0.5 s, risen to (230, 350) by 1.1 s.
            EXPECT_FLOAT_EQ(box->y(), 740 + box->height());
            rig.clockTo(0.5);
            EXPECT_FLOAT_EQ(box->y(), 740 + box->height());
            EXPECT_FLOAT_EQ(p->scrim()->alpha(), 0);
            rig.clockTo(1.1);
            EXPECT_FLOAT_EQ(box->x(), 230);
            EXPECT_FLOAT_EQ(box->y(), 350);
            // The box rests centred on its pivot.
            const auto b = box->getBounds(p->contentLayer());
            EXPECT_NEAR(b.x + b.width / 2, 230, 0.5);
            EXPECT_NEAR(b.y + b.height / 2, 350, 0.5);
            rig.clockTo(1.3);
            // Only a win darkens the board by itself. After a loss the scrim stays clear until the
            // offer is declined.
            EXPECT_FLOAT_EQ(p->scrim()->alpha(), won ? 0.8f : 0);
            EXPECT_FLOAT_EQ(p->scrim()->width(), float(GameProperties::ScrimDimensions.x));
            // A won panel has no coins display, so going on would dereference null.
            if (won) continue;
            // The coins display in the screen's top-left corner, 4 in, whatever the letterboxing.
            auto* coins = p->coinsDisplay();
            // The offset is in screen units and the display sits in scaled content, so the offset
            // is divided by the scale. An offset of 60 at scale 1 puts the display at 4 - 60 =
            // -56, which is 4 in from the screen's edge.
            const float s = float(GameProperties::ContentScaleFactor);
            EXPECT_NEAR(coins->x(), 4 - GameProperties::ContentPositionOffset.x / s, 0.01);
            EXPECT_NEAR(coins->y(), 4 - GameProperties::ContentPositionOffset.y / s, 0.01);
            EXPECT_FLOAT_EQ(coins->alpha(), 1);
            const auto onStage = coins->contentBox()->getBounds(nullptr);
            EXPECT_GE(onStage.x, 0);
            EXPECT_GE(onStage.y, -1);
            EXPECT_FLOAT_EQ(coins->scaleX(), 1);
        }
    }
}

TEST(GameendPanelTest, TheCoinsDisplaySlidesInFromTheLeftAndThePlateIsBehindIt) {
    // Twice the base size with the second texture set: the display is drawn at half scale to make
    // up for its larger textures.
    EndPanelRig rig(2, EndPanelRig::level(SCORE_GOAL), 0, 960, 1480);
    outcome(rig, false);
    auto panel = rig.openEndPanel(OUT_OF_MOVES);
    auto* p = endPanel(panel);
    rig.markClock();
    auto* coins = p->coinsDisplay();
    ASSERT_TRUE(coins);
    const float anchor = float(4 - GameProperties::ContentPositionOffset.x / GameProperties::ContentScaleFactor);
    EXPECT_FLOAT_EQ(coins->scaleX(), 0.5f);
    // The slide is pinned by three moments: not begun at 0.79 s (60 to the left and invisible),
    // under way at 1.05 s, finished at 1.31 s. The middle check only asks for a place in between,
    // so the easing curve may change without breaking it.
    rig.clockTo(0.79);
    EXPECT_FLOAT_EQ(coins->x(), anchor - 60);
    EXPECT_FLOAT_EQ(coins->alpha(), 0);
    rig.clockTo(1.05);
    EXPECT_GT(coins->x(), anchor - 60);
    EXPECT_LT(coins->x(), anchor);
    rig.clockTo(1.31);
    EXPECT_FLOAT_EQ(coins->x(), anchor);
    EXPECT_FLOAT_EQ(coins->alpha(), 1);
    // Child 0 is drawn first and therefore lies behind the rest of the display.
    auto* back = dynamic_cast<platform::scene::Image*>(coins->getChildAt(0));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "coinsDisplayBack");
    EXPECT_FLOAT_EQ(back->alpha(), 0.95f);
}

TEST(GameendPanelTest, EachWayOutAsksForTheStateFirstAndActsHalfASecondAfterTheTap) {
    struct Case {
        const char* what;
        bool won;
        bool regularEnd;
        // A function and not a pointer, because the table is built before the panel whose button
        // it names exists.
        std::function<platform::scene::DisplayObject*(GameendPanel&)> button;
        std::vector<std::string> after;  // what follows the slide-away at 0.5 s
    };
    // Builds a getter for a button of the complete content. Names are compared as strings, and
    // whatever is neither "menuBtn" nor "nextBtn" yields the replay button, so a misspelt name
    // would silently test Replay.
    auto complete = [](const char* name) {
        return [name](GameendPanel& p) -> platform::scene::DisplayObject* {
            auto* c = p.completeContent();
            return std::string(name) == "menuBtn" ? c->menuButton() : std::string(name) == "nextBtn" ? c->nextButton() : c->replayButton();
        };
    };
    // Level numbers count from 0 and level 0 is being played: Replay selects 0 and Next selects 1.
    // When the played level ends the regular ones, Next reports that in place of a selection. The
    // state request precedes both.
    const std::vector<Case> cases = {
        {"Menu", true, false, complete("menuBtn"), {"state LevelsSelectState"}},
        {"Next", true, false, complete("nextBtn"), {"state LevelsSelectState", "LEVEL_SELECTED 1"}},
        {"Next after the regular levels' end", true, true, complete("nextBtn"),
         {"state LevelsSelectState", "REGULAR_LEVELS_COMPLETED"}},
        {"Replay", true, false, complete("replayBtn"), {"state LevelsSelectState", "LEVEL_SELECTED 0"}},
        {"Replay after a loss", false, false,
         [](GameendPanel& p) -> platform::scene::DisplayObject* { return p.failedContent()->replayButton(); },
         {"state LevelsSelectState", "LEVEL_SELECTED 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag goes into the first level, the one being played; the second is there for Next
        // to lead to.
        const std::string extra = c.regularEnd ? "<_bIsRegularLevelsEnd>true</_bIsRegularLevelsEnd>" : "";
        EndPanelRig rig(1, EndPanelRig::level(SCORE_GOAL, {100, 200, 300}, "0101\n1010\n0101\n1010", extra) +
                               EndPanelRig::level(SCORE_GOAL));
        outcome(rig, c.won);
        // A loss shows Menu and Replay once the offer is declined ("No Possible Moves!" at once).
        auto panel = rig.openEndPanel(c.won ? WIN : "GAMEOVER_REASON_NO_MATCHABLE_TILES");
        auto* p = endPanel(panel);
        Journal journal(rig);
        // The box has come to rest by 1.1 s. The mark after this makes the times below count from
        // the tap.
        rig.clockTo(1.2);
        rig.markClock();
        ASSERT_TRUE(EndPanelRig::press(*c.button(*p)));
        // At once: the board slides away, the box collapses, "Loading..." behind it.
        EXPECT_EQ(journal.lines, std::vector<std::string>{"gameendPanelClose"});
        ASSERT_TRUE(p->loadingText());
        EXPECT_EQ(p->loadingText()->text(), "Loading...");
        // Index 0 puts the text behind the box, so it comes into view as the box collapses.
        EXPECT_EQ(p->contentLayer()->getChildIndex(p->loadingText()), 0);
        rig.clockTo(0.31);
        EXPECT_NEAR(p->content()->height(), 0, 0.01);
        rig.clockTo(0.49);
        // Looking at 0.49 s and again at 0.51 s brackets the half second: nothing but the closing
        // notice before it, the complete list after it.
        EXPECT_EQ(journal.lines.size(), 1u);
        EXPECT_TRUE(isOpen(rig));
        rig.clockTo(0.51);
        std::vector<std::string> expected{"gameendPanelClose"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(journal.lines, expected);
        // Then it fades out and is gone.
        rig.clockTo(1.1);
        EXPECT_FALSE(isOpen(rig));
        EXPECT_TRUE(p->isDisposed());
    }
}

TEST(GameendPanelTest, ALeaveStartsOnce) {
    // The second level gives Next somewhere to go. If the later tap were heeded, "LEVEL_SELECTED
    // 1" would appear in the journal.
    EndPanelRig rig(1, EndPanelRig::level(SCORE_GOAL) + EndPanelRig::level(SCORE_GOAL));
    outcome(rig, true);
    auto panel = rig.openEndPanel(WIN);
    auto* p = endPanel(panel);
    Journal journal(rig);
    rig.clockTo(1.2);
    auto* box = p->completeContent();
    EndPanelRig::press(*box->replayButton());
    rig.clockTo(1.3);
    // Still on screen while it collapses: later taps do nothing.
    EndPanelRig::press(*box->nextButton());
    EndPanelRig::press(*box->replayButton());
    // That is 1.8 s after the first tap, long past the half second in which a second leave would
    // have acted.
    rig.clockTo(3);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into more macro arguments.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"gameendPanelClose", "state LevelsSelectState", "LEVEL_SELECTED 0"}));
    EXPECT_TRUE(p->leaving());
}

TEST(GameendPanelTest, ReplayWithoutLivesOpensTheLivesPopupAndTheRestStays) {
    EndPanelRig rig(1, EndPanelRig::level(SCORE_GOAL));
    outcome(rig, true);
    auto& player = rig.player();
    player.setHighestLevelCompleted(11);
    // Five losses empty the stock; the assertion after the loop guards that, since with a life
    // left Replay would simply leave.
    for (int i = 0; i < 5; ++i) player.loseALife();
    ASSERT_EQ(player.getNumLivesLeft(), 0);
    auto panel = rig.openEndPanel(WIN);
    auto* p = endPanel(panel);
    Journal journal(rig);
    rig.clockTo(1.2);
    EndPanelRig::press(*p->completeContent()->replayButton());
    EXPECT_EQ(NotedPopup::openings(), std::vector<std::string>{"GetLivesPopup"});
    // The refusal comes before anything is sent or started. The wait up to 3 s below shows that
    // the tap left no timer behind either.
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_FALSE(p->leaving());
    rig.clockTo(3);
    EXPECT_TRUE(isOpen(rig));
    EXPECT_FLOAT_EQ(p->content()->y(), 350);
    // A life back, Replay works.
    player.addLives(1);
    // The refused tap did not mark the panel as leaving, so the same button may be used again; its
    // half second is counted from here.
    rig.markClock();
    EndPanelRig::press(*p->completeContent()->replayButton());
    rig.clockTo(0.6);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"gameendPanelClose", "state LevelsSelectState", "LEVEL_SELECTED 0"}));
}

TEST(GameendPanelTest, AnInterstitialRunsTheWayOutOnceWhenItEnds) {
    struct Case {
        const char* what;
        int callbacks;
        bool panelGoneFirst;
        bool acted;
    };
    const std::vector<Case> cases = {
        {"the ad ends", 1, false, true},
        {"the ad reports twice", 2, false, true},
        {"the panel is gone before the ad ends", 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EndPanelRig rig(1, EndPanelRig::level(SCORE_GOAL) + EndPanelRig::level(SCORE_GOAL));
        outcome(rig, true);
        rig.player().setHighestLevelCompleted(12);
        rig.ads.interstitialReady = true;
        // Makes sure the interstitial path is really taken. If the player were not due an ad, Next
        // would leave directly and no callback would be handed out.
        ASSERT_TRUE(rig.player().canWatchInterstitialAd());
        auto panel = rig.openEndPanel(WIN);
        auto* p = endPanel(panel);
        Journal journal(rig);
        // The event only lends the callback, and the test calls it long after the dispatch.
        // Holding the owner keeps the function object alive behind the raw pointer.
        std::shared_ptr<void> callbackOwner;
        std::function<void()>* callback = nullptr;
        auto key = rig.bus().addSceneEventListener(GE::SHOW_INTERSTITIAL_AD, [&](platform::events::Event& e) {
            const auto* ref = e.data()["callback"].objectRef();
            ASSERT_TRUE(ref);
            callbackOwner = ref->owner;
            callback = e.data()["callback"].as<std::function<void()>>();
        });
        rig.clockTo(1.2);
        EndPanelRig::press(*p->completeContent()->nextButton());
        ASSERT_TRUE(callback);
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"gameendPanelClose", "showInterstitialAd"}));
        // No time limit: the way out waits for the ad.
        rig.clockTo(10);
        EXPECT_EQ(journal.lines.size(), 2u);
        EXPECT_TRUE(isOpen(rig));
        if (c.panelGoneFirst) {
            // The test's shared_ptr still holds the panel object, so it is the closing, not the
            // destruction, that has to silence the late callback.
            rig.panels().close(p);
            rig.clockTo(11);
            EndPanelRig::turn();
            ASSERT_FALSE(isOpen(rig));
        }
        // The clock is not moved afterwards, so the way out must run inside the first call. A
        // second call must add nothing.
        for (int i = 0; i < c.callbacks; ++i) (*callback)();
        std::vector<std::string> expected{"gameendPanelClose", "showInterstitialAd"};
        if (c.acted) expected.insert(expected.end(), {"state LevelsSelectState", "LEVEL_SELECTED 1"});
        EXPECT_EQ(journal.lines, expected);
        // This listener refers to locals of the loop body and has to go before they do.
        rig.bus().removeSceneEventListener(GE::SHOW_INTERSTITIAL_AD, key);
    }
}

TEST(GameendPanelTest, ClosedWithinHalfASecondItShowedNothingAndNothingOfItRunsAfter) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        EndPanelRig rig(1, EndPanelRig::level(SCORE_GOAL));
        outcome(rig, won);
        auto panel = rig.openEndPanel(won ? WIN : OUT_OF_MOVES);
        auto* p = endPanel(panel);
        auto& stars = rig.hear(GE::GAMEEND_STARS_ANIMATION_COMPLETED);
        // Still ahead of the 0.5 s at which the box begins to rise, so the panel is closed with
        // its entrance pending.
        rig.clockTo(0.4);
        rig.panels().closeByName("GameEndPanel");
        EXPECT_GT(p->content()->y(), 740);
        EXPECT_FLOAT_EQ(p->scrim()->alpha(), 0);
        // Only a lost panel has the display; for a win the pointer is null.
        if (!won) {
            EXPECT_FLOAT_EQ(p->coinsDisplay()->alpha(), 0);
        }
        rig.clockTo(0.95);
        EXPECT_TRUE(p->isDisposed());
        EndPanelRig::turn();
        rig.clockTo(4);
        // The stars would have come from 1.2 s on.
        EXPECT_TRUE(stars.empty());
        EXPECT_EQ(rig.hud.sounds.count("GainStar1"), 0);
    }
}

TEST(GameendPanelTest, APurchaseClosesThePanelAndTheBoxActsNoMore) {
    EndPanelRig rig(1, EndPanelRig::level(SCORE_GOAL));
    outcome(rig, false);
    rig.player().setNumCurrency(150);
    auto panel = rig.openEndPanel(OUT_OF_MOVES);
    auto* p = endPanel(panel);
    rig.clockTo(1.4);
    // The price is taken during the press itself: 150 - 99 leaves 51 before the clock moves on.
    EndPanelRig::press(*p->failedContent()->buyMovesButton()->button());
    EXPECT_EQ(rig.player().numCurrency(), 51);
    EXPECT_TRUE(isOpen(rig));
    // Fading out over the level that goes on: "I'm done." no longer acts.
    auto& declines = rig.hear(GE::DECLINE_EXTRA_MOVES);
    // The listener was added after the purchase, so whatever it hears can only come from this tap.
    EndPanelRig::press(*p->failedContent()->doneButton());
    EXPECT_TRUE(declines.empty());
    rig.clockTo(2);
    EXPECT_FALSE(isOpen(rig));
}

TEST(GameendPanelTest, ADeclineHidesTheCoinsAndDimsTheBoard) {
    EndPanelRig other(1, EndPanelRig::level(SCORE_GOAL));
    outcome(other, false);
    other.player().setHighestLevelCompleted(11);
    auto second = other.openEndPanel(OUT_OF_MOVES);
    auto* q = endPanel(second);
    other.clockTo(1.4);
    EndPanelRig::press(*q->failedContent()->doneButton());
    // These changes are checked without moving the clock: the tap itself hides the coins and swaps
    // the header for the lost-life text.
    EXPECT_FALSE(q->coinsDisplay()->visible());
    EXPECT_TRUE(q->failedContent()->lostLifeText()->visible());
    EXPECT_FALSE(q->failedContent()->headerText()->visible());
    // The dimming started with the tap at 1.4 s. It is part of the way after 0.2 s and complete at
    // half strength by 0.41 s, lighter than the 0.8 of a win.
    other.clockTo(1.6);
    EXPECT_GT(q->scrim()->alpha(), 0);
    EXPECT_LT(q->scrim()->alpha(), 0.5f);
    other.clockTo(1.81);
    EXPECT_FLOAT_EQ(q->scrim()->alpha(), 0.5f);
    // A decline alone does not close the panel; the player still has to choose a way out.
    EXPECT_TRUE(isOpen(other));
}

}  // namespace
}  // namespace zintaro::game::panels
