// The level-failed box on the package's layout and media, the real board
// model and player data, and a coin shop that answers as the game's does:
// the presentation by end reason, the unmet subgoals' rows, the extra-moves
// purchase with and without enough coins (and coins bought meanwhile), and
// giving up with and without the gift icon.
#include <gtest/gtest.h>

#include <functional>

#include "core/ui/components/textfield/QovTextField.h"
#include "core/ui/guiSystem/Control.h"
#include "support/EndPanelRig.h"
#include "zintaro/game/panels/BuyMovesButton.h"
#include "zintaro/game/panels/LevelFailedContent.h"
#include "zintaro/game/settings/PlayerData.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/goals/BoardStats.h"
#include "zintaro/gameplay/board/goals/Goal.h"
#include "zintaro/gameplay/view/SubGoaFailedView.h"

namespace zintaro::game::panels {
namespace {

using testsupport::EndPanelRig;
using testsupport::NotedPopup;
using GE = gameplay::board::events::GameEvent;

constexpr const char* OUT_OF_MOVES = "GAMEOVER_REASON_MOVES_EMPTY";
constexpr const char* NO_MOVES = "GAMEOVER_REASON_NO_MATCHABLE_TILES";
// Three subgoals, so an untouched level gives three rows. The score row counts 500; the other two
// take their counts from the layout below.
const std::string MASKS_AND_SCORE = "<_nScore>500</_nScore><_nDoClearBaddies>1</_nDoClearBaddies><_nDoClearCages>1</_nDoClearCages>";
// Two b cells and one @ cell give the counts "2" and "1" that the row test expects. Changing the
// layout changes those numbers.
const std::string MASK_LAYOUT = "bb@1\n1010\n0101\n1010";

// A player past level `highest`, holding `coins`, with a rewarded ad ready or not.
void player(EndPanelRig& rig, int highest, int coins, bool adReady = false) {
    // Tests call this before box(), because the level reached, the purse and the ad decide what
    // the box shows as soon as it is built.
    rig.player().setHighestLevelCompleted(highest);
    rig.player().setNumCurrency(coins);
    rig.ads.optInReady = adReady;
}

// Leaving the argument out means out of moves; a missing reason has to be passed as std::nullopt.
// The box gets the goal as a plain pointer into the rig and does not own it.
std::shared_ptr<LevelFailedContent> box(EndPanelRig& rig, std::optional<std::string> reason = OUT_OF_MOVES) {
    auto b = std::make_shared<LevelFailedContent>(rig.context(), &rig.goal(), std::move(reason));
    rig.layer->addChild(b);
    return b;
}

void press(platform::scene::DisplayObject* target) {
    // A fatal assertion returns from this helper only, so a null target is reported and not
    // dereferenced, but the calling test runs on.
    ASSERT_TRUE(target);
    EndPanelRig::press(*target);
}

TEST(LevelFailedContentTest, ThePresentationByReason) {
    struct Case {
        const char* what;
        std::optional<std::string> reason;
        // Turned into a highest completed level of 11 (lives count) or 3 (they do not).
        bool livesCount;
        const char* header;
        bool offer, lostLife;
    };
    // Among these reasons NO_MOVES alone withdraws the offer. A missing reason and even a win
    // reason fall back to the out-of-moves presentation. The lost life shows at once only where
    // there is no offer and lives count.
    const std::vector<Case> cases = {
        {"out of moves", OUT_OF_MOVES, true, "Out of Moves!", true, false},
        {"no reason", std::nullopt, true, "Out of Moves!", true, false},
        {"a win reason counts as out of moves", "GAMEOVER_REASON_WIN", false, "Out of Moves!", true, false},
        {"no possible moves, lives counting", NO_MOVES, true, "No Possible Moves!", false, true},
        {"no possible moves on the early levels", NO_MOVES, false, "No Possible Moves!", false, false},
    };
    // At r = 2 the layout's coordinates double and the box is scaled by 1/2, so the size on screen
    // stays the same.
    for (int r : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at r = " + std::to_string(r));
            EndPanelRig rig(r, EndPanelRig::level(MASKS_AND_SCORE, {100, 200, 300}, MASK_LAYOUT));
            // 190 coins cover the price of 99 and no ad is ready, so the gift icon plays no part
            // here.
            player(rig, c.livesCount ? 11 : 3, 190);
            auto b = box(rig, c.reason);
            EXPECT_FLOAT_EQ(b->scaleX(), 1.f / float(r));
            EXPECT_EQ(b->headerText()->text(), c.header);
            EXPECT_TRUE(b->headerText()->visible());
            // The text is there in all the cases; only its visibility depends on the reason and
            // the level.
            EXPECT_EQ(b->lostLifeText()->text(), "Lost a life!");
            EXPECT_EQ(b->lostLifeText()->visible(), c.lostLife);
            EXPECT_FLOAT_EQ(b->lostLifeText()->alpha(), 0.8f);
            EXPECT_EQ(b->offersMoves(), c.offer);
            EXPECT_EQ(b->menuButton()->visible(), !c.offer);
            EXPECT_EQ(b->replayButton()->visible(), !c.offer);
            EXPECT_EQ(b->label("menuBtn")->text(), "Menu");
            EXPECT_EQ(b->label("replayBtn")->text(), "Replay");
            EXPECT_EQ(b->buyMovesButton() != nullptr, c.offer);
            EXPECT_EQ(b->doneButton() != nullptr, c.offer);
            // The score, the two b cells and the @ cell are all still to do, hence three rows.
            // Without an offer no rows are made.
            EXPECT_EQ(b->rows().size(), c.offer ? 3u : 0u);
            // Without an offer the buy and done buttons are null, and the checks above do not stop
            // the test, so the lines below would dereference null.
            if (!c.offer) continue;
            EXPECT_EQ(b->buyMovesButton()->titleText()->text(), "+5 moves!");
            EXPECT_EQ(b->buyMovesButton()->priceText()->text(), "99");
            EXPECT_EQ(b->doneButton()->name(), "doneButton");
            EXPECT_EQ(b->buyMovesButton()->name(), "buyMovesButton");
            EXPECT_FLOAT_EQ(b->doneButton()->scaleX(), 0.68f);
        }
    }
}

TEST(LevelFailedContentTest, OneRowPerUnmetSubgoalInTheGoalsOrder) {
    struct Case {
        const char* what;
        // May be empty, which leaves the level as it started; it is tested before the call.
        std::function<void(gameplay::board::goals::BoardStats&)> progress;
        std::vector<std::string> counts;
    };
    const std::vector<Case> cases = {
        {"all three unmet", nullptr, {"500", "2", "1"}},
        {"the score met", [](auto& s) { s.setScore(600); }, {"2", "1"}},
    };
    for (int r : {1, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at r = " + std::to_string(r));
            EndPanelRig rig(r, EndPanelRig::level(MASKS_AND_SCORE, {100, 200, 300}, MASK_LAYOUT));
            player(rig, 11, 190);
            // Progress is made and announced before box() below, since the rows are compared
            // straight after the box is built.
            if (c.progress) {
                c.progress(*rig.goal().boardStats());
                rig.goal().boardStats()->dispatchEventWith(GE::STATISTICS_UPDATED);
            }
            auto b = box(rig);
            // Fatal because the loop indexes rows() by the expected counts and would run past the
            // end if there were fewer.
            ASSERT_EQ(b->rows().size(), c.counts.size());
            auto* strip = b->subgoalStrip();
            // Row positions are in the strip's own coordinates, so shrinking the strip does not
            // alter them. The first row is at 0 and each next one starts a row width plus 9 * r
            // further, a gap of 18 at r = 2.
            float x = 0;
            for (size_t i = 0; i < c.counts.size(); ++i) {
                auto& row = *b->rows()[i];
                EXPECT_EQ(row.countLabel()->text(), c.counts[i]);
                EXPECT_EQ(row.parent(), strip);
                EXPECT_FLOAT_EQ(row.x(), x);
                x += row.width() + 9.f * r;
            }
            // The strip stays on the plate (shrunk when the rows are wider) and
            // is centred on it; its top 20 above the subgoal area's 85.
            const auto s = strip->getBounds(b.get());
            // The bounds are taken in the box's coordinates, so any shrinking is included. The
            // plate is 420 * r wide: 840 with its centre at 420 for r = 2.
            EXPECT_GE(s.x, 0);
            EXPECT_LE(s.right(), 420.f * r);
            EXPECT_NEAR(s.x + s.width / 2, 210.f * r, 0.5);
            EXPECT_FLOAT_EQ(strip->y(), 65.f * r);
            // The buy button 30 below the strip's bottom, "I'm done." centred 100 below its top.
            auto* buy = b->buyMovesButton();
            // The plate's height is in strip units and has to be multiplied by the strip's scale
            // before it is added to a position in the box.
            const float plates = strip->y() + b->rows()[0]->back()->height() * strip->scaleY();
            EXPECT_NEAR(buy->y(), plates + 30.f * r, 0.01);
            EXPECT_NEAR(b->doneButton()->y(), buy->y() + 100.f * r, 0.01);
            EXPECT_NEAR(buy->x() + buy->width() / 2, 210.f * r, 0.5);
            EXPECT_NEAR(b->doneButton()->x(), 210.f * r, 0.5);
        }
    }
}

TEST(LevelFailedContentTest, BuyingTheMovesByThePurse) {
    struct Case {
        const char* what;
        int coins;
        bool bought;
        int balance;
    };
    // The price is 99, and a purse of exactly 99 is enough: 99 - 99 = 0 and 1000 - 99 = 901, while
    // 98 stays untouched.
    const std::vector<Case> cases = {
        {"exactly 99 coins", 99, true, 0},
        {"98 coins", 98, false, 98},
        {"a full purse", 1000, true, 901},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EndPanelRig rig(1, EndPanelRig::level(MASKS_AND_SCORE, {100, 200, 300}, MASK_LAYOUT));
        player(rig, 11, c.coins);
        // These are references to lists that fill as events arrive. They are taken before the tap,
        // and a copy would stay empty.
        auto& added = rig.hear(GE::ADD_EXTRA_MOVES);
        auto& success = rig.hear(GE::EXTRA_MOVES_BUY_SUCCESS);
        auto& failed = rig.hear(GE::EXTRA_MOVES_BUY_FAILED);
        auto b = box(rig);
        press(b->buyMovesButton()->button());
        EXPECT_EQ(rig.hud.sounds.count("ButtonClick"), 1);
        // A refused purchase counts as an attempt too, so 98 coins also give 1.
        EXPECT_EQ(rig.shop->attempts, 1);
        EXPECT_EQ(rig.player().numCurrency(), c.balance);
        EXPECT_EQ(success.size(), c.bought ? 1u : 0u);
        EXPECT_EQ(failed.size(), c.bought ? 0u : 1u);
        // Fatal on a wrong size, since the next line reads the first entry.
        ASSERT_EQ(added.size(), c.bought ? 1u : 0u);
        if (c.bought) EXPECT_EQ(added[0]["moves"].asInt(), 5);
        // The list is static, yet the last case expects it empty after the 98-coin case opened a
        // popup, so each rig must begin with an empty one.
        EXPECT_EQ(NotedPopup::openings(), c.bought ? std::vector<std::string>{} : std::vector<std::string>{"GetCoinsPopup"});
        // Too few coins: the offer stays and the button works again at once.
        EXPECT_EQ(b->buyMovesButton()->button()->enabled(), !c.bought);
        EXPECT_TRUE(b->buyMovesButton()->visible());
    }
}

TEST(LevelFailedContentTest, CoinsBoughtAfterAFailedAttemptBuyTheMovesOnce) {
    struct Case {
        const char* what;
        std::function<void(EndPanelRig&)> earn;
        int coins;
        bool bought;
        int balance;
    };
    // A pack gives 50 + 100 - 99 = 51. A rewarded ad is worth 20: 80 + 20 - 99 = 1, but 40 + 20 =
    // 60 stays below the price.
    const std::vector<Case> cases = {
        {"a pack of 100 on 50", [](EndPanelRig& rig) { rig.shop->creditPack(100); }, 50, true, 51},
        {"a rewarded ad on 80", [](EndPanelRig& rig) { rig.shop->creditRewardedAd(); }, 80, true, 1},
        {"a rewarded ad on 40, still short", [](EndPanelRig& rig) { rig.shop->creditRewardedAd(); }, 40, false, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EndPanelRig rig(1, EndPanelRig::level(MASKS_AND_SCORE, {100, 200, 300}, MASK_LAYOUT));
        player(rig, 11, c.coins);
        auto& success = rig.hear(GE::EXTRA_MOVES_BUY_SUCCESS);
        auto b = box(rig);
        // This tap must fail: it is what makes the box try again by itself when coins arrive.
        press(b->buyMovesButton()->button());
        ASSERT_EQ(rig.shop->attempts, 1);
        c.earn(rig);
        // The second attempt comes without a tap. With 60 coins none is made, so the balance is
        // checked before the shop is asked.
        EXPECT_EQ(rig.shop->attempts, c.bought ? 2 : 1);
        EXPECT_EQ(success.size(), c.bought ? 1u : 0u);
        EXPECT_EQ(rig.player().numCurrency(), c.balance);
        // A pack now buys the moves if they are still to buy; once they are
        // bought (the panel is fading out), coins and taps buy nothing more.
        rig.shop->creditPack(600);
        // The case left at 60 coins now has 660 and makes its second attempt here; the other two
        // made theirs earlier. All three therefore end on two attempts and one success.
        EXPECT_EQ(rig.shop->attempts, 2);
        EXPECT_EQ(success.size(), 1u);
        rig.shop->creditRewardedAd();
        // The ad tried the automatic way and this tap tries the manual one; after a purchase
        // neither may charge again.
        press(b->buyMovesButton()->button());
        EXPECT_EQ(rig.shop->attempts, 2);
        EXPECT_EQ(success.size(), 1u);
    }
}

TEST(LevelFailedContentTest, CoinsBeforeAnyTapBuyNothing) {
    EndPanelRig rig(1, EndPanelRig::level(MASKS_AND_SCORE, {100, 200, 300}, MASK_LAYOUT));
    player(rig, 11, 50);
    auto b = box(rig);
    rig.shop->creditPack(100);
    // 150 coins would pay, but no attempt has failed yet, so the box must not spend them unasked.
    EXPECT_EQ(rig.shop->attempts, 0);
    EXPECT_EQ(rig.player().numCurrency(), 150);
}

TEST(LevelFailedContentTest, GivingUpWithAndWithoutTheGiftIcon) {
    struct Case {
        const char* what;
        int highest, coins;
        bool adReady;
        int explainedBefore;   // times the explanation was shown before
        bool gift;
        bool explains;         // the first "I'm done." explains instead of declining
    };
    // The icon needs all three: an ad ready, a purse below the price (50 shows it, 120 does not)
    // and a level far enough on (11 does, 4 does not).
    const std::vector<Case> cases = {
        {"an ad could pay, the explanation never seen", 11, 50, true, 0, true, true},
        {"an ad could pay, explained before", 11, 50, true, 1, true, false},
        {"no ad ready", 11, 50, false, 0, false, false},
        {"coins enough, so no gift", 11, 120, true, 0, false, false},
        {"too early for rewarded ads", 4, 50, true, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EndPanelRig rig(1, EndPanelRig::level(MASKS_AND_SCORE, {100, 200, 300}, MASK_LAYOUT));
        player(rig, c.highest, c.coins, c.adReady);
        // A true result means the explanation was due and now counts as seen, so the box will not
        // show it again.
        for (int i = 0; i < c.explainedBefore; ++i) ASSERT_TRUE(rig.player().onDeclineExtraMoves(true));
        auto& declines = rig.hear(GE::DECLINE_EXTRA_MOVES);
        auto b = box(rig);
        ASSERT_EQ(b->giftIcon() != nullptr, c.gift);
        if (c.gift) {
            EXPECT_FLOAT_EQ(b->giftIcon()->alpha(), 0.9f);
            EXPECT_EQ(b->giftIcon()->parent(), b->doneButton());
        }
        // Read after the preparing calls above and before the first tap, so that the difference
        // comes from the box alone.
        const int declinesBefore = rig.player().numConsecutiveExtraMovesDeclines();
        // A tap on the gift icon is a tap on "I'm done.".
        press(c.gift ? static_cast<platform::scene::DisplayObject*>(b->giftIcon()) : b->doneButton());
        if (c.explains) {
            EXPECT_EQ(NotedPopup::openings(), std::vector<std::string>{"ExplainGiftIconPopup"});
            EXPECT_TRUE(declines.empty());
            EXPECT_TRUE(b->buyMovesButton()->visible());
            EXPECT_FALSE(b->declined());
            // The first tap only explained and left the offer standing; this second one declines.
            press(b->doneButton());
        }
        // Exactly one decline is announced, even where it took two taps.
        ASSERT_EQ(declines.size(), 1u);
        EXPECT_TRUE(b->declined());
        // A decline is counted only while the gift is offered. Explained before, the count rises
        // by one; with the explanation, two taps end on 1; without a gift it does not move.
        EXPECT_EQ(rig.player().numConsecutiveExtraMovesDeclines(),
                  c.gift && !c.explains ? declinesBefore + 1 : (c.explains ? 1 : declinesBefore));
        EXPECT_FALSE(b->buyMovesButton()->visible());
        EXPECT_FALSE(b->doneButton()->visible());
        EXPECT_FALSE(b->subgoalStrip()->visible());
        EXPECT_TRUE(b->menuButton()->visible());
        EXPECT_TRUE(b->replayButton()->visible());
        // Lives count from the twelfth level on: "Lost a life!" replaces the header.
        const bool livesCount = c.highest > 10;
        // The lost-life text and the header exclude each other: at 11 the life is lost and the
        // header goes, at 4 the header stays.
        EXPECT_EQ(b->headerText()->visible(), !livesCount);
        EXPECT_EQ(b->lostLifeText()->visible(), livesCount);
        // Given up: coins earned now buy nothing.
        rig.shop->creditPack(100);
        EXPECT_EQ(rig.shop->attempts, 0);
    }
}

TEST(LevelFailedContentTest, AFailedAttemptTakesTheGiftIconAwaySoTheDeclineIsNotCounted) {
    EndPanelRig rig(1, EndPanelRig::level(MASKS_AND_SCORE, {100, 200, 300}, MASK_LAYOUT));
    player(rig, 11, 50, true);
    auto b = box(rig);
    ASSERT_TRUE(b->giftIcon());
    press(b->buyMovesButton()->button());
    // The icon is hidden, not destroyed, so the pointer can still be read.
    EXPECT_FALSE(b->giftIcon()->visible());
    // The coins popup closes without a purchase; the player gives up.
    auto& declines = rig.hear(GE::DECLINE_EXTRA_MOVES);
    press(b->doneButton());
    EXPECT_EQ(declines.size(), 1u);
    // An ad is ready and the explanation was never seen, yet with the icon hidden the tap declines
    // at once: nothing is counted, nothing explained.
    EXPECT_EQ(rig.player().numConsecutiveExtraMovesDeclines(), 0);
    EXPECT_EQ(rig.player().numTimesSeenExplainGiftPopup(), 0);
    EXPECT_EQ(NotedPopup::openings(), std::vector<std::string>{"GetCoinsPopup"});
    rig.shop->creditRewardedAd();
    rig.shop->creditPack(100);
    // The purse holds 50 + 20 + 100 = 170 and an attempt had failed, which would normally set off
    // a purchase. The decline has called that off, so the count stays at the first tap's 1.
    EXPECT_EQ(rig.shop->attempts, 1);
}

TEST(LevelFailedContentTest, MenuAndReplayLeaveAsEventsAfterAClickAndTheDeclineNoticeKeepsTheHeaderEarly) {
    struct Case {
        int highest;
        bool headerAfterNotice;
    };
    for (const auto& c : {Case{3, true}, Case{11, false}}) {
        SCOPED_TRACE("last unlocked level " + std::to_string(c.highest));
        EndPanelRig rig(1, EndPanelRig::level(MASKS_AND_SCORE, {100, 200, 300}, MASK_LAYOUT));
        player(rig, c.highest, 190);
        auto b = box(rig, NO_MOVES);
        std::vector<std::string> heard;
        for (const char* type : {"GAMEEND_MENU_CLICKED", "GAMEEND_REPLAY_CLICKED"})
            b->addEventListener(type, [&, type](platform::events::Event&) {
                // The number is the click count at the moment the event arrives: 1 and then 2
                // prove that the sound is played before the event goes out. The listener copies
                // type because the loop variable is gone by then.
                heard.push_back(std::string(type) + " after " + std::to_string(rig.hud.sounds.count("ButtonClick")));
            });
        press(b->menuButton());
        press(b->replayButton());
        EXPECT_EQ(heard, (std::vector<std::string>{"GAMEEND_MENU_CLICKED after 1", "GAMEEND_REPLAY_CLICKED after 2"}));
        // Called directly, with no offer on show. It applies the same level rule as a real
        // decline: the header stays at 3 and gives way at 11.
        b->onExtraMovesDecline();
        EXPECT_EQ(b->headerText()->visible(), c.headerAfterNotice);
    }
}

TEST(LevelFailedContentTest, ABoxOutlivingItsLevelTouchesNothingOfIt) {
    EndPanelRig rig(2, EndPanelRig::level(MASKS_AND_SCORE, {100, 200, 300}, MASK_LAYOUT));
    player(rig, 11, 190);
    auto b = box(rig);
    // Makes sure the box really has rows built from the level before the level goes.
    ASSERT_EQ(b->rows().size(), 3u);
    // The order is the point: the level goes first, so disposing the box afterwards must not reach
    // through its pointer to the goal.
    rig.disposeLevel();
    b->removeFromParent(true);
    // The test's own shared pointer keeps the object alive after removal, so its state can still
    // be asked.
    EXPECT_TRUE(b->isDisposed());
}

}  // namespace
}  // namespace zintaro::game::panels
