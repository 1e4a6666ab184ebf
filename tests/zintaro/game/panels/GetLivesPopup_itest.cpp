// The lives popup on the running app's media (booted in process): what it
// shows and where its coins display sits whatever the letterboxing, refills
// with and without enough coins, a rewarded ad or a pack from the coin shop
// that completes a waiting refill (or does not), a life that comes back, the
// gift icon's rule, and a close that stops listening.
#include <gtest/gtest.h>

#include <cmath>

#include "core/panels/panelManager/IPanelManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/runtime/Clock.h"
#include "platform/scene/Stage.h"
#include "support/PopupRig.h"
#include "zintaro/game/panels/GetCoinsPopup.h"
#include "zintaro/game/panels/GetLivesPopup.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/ui/shop/CoinsDisplay.h"
#include "zintaro/ui/shop/LivesDisplayBig.h"

using testsupport::PopupRig;
using zintaro::game::panels::GetCoinsPopup;
using zintaro::game::panels::GetLivesPopup;
using zintaro::game::settings::DataAccessor;
using zintaro::game::settings::PlayerData;
using zintaro::gameplay::board::events::GameEvent;
using zintaro::gameplay::board::utils::GameProperties;

namespace {

constexpr const char* NAME = "GetLivesPopup";
constexpr const char* SHOP = "GetCoinsPopup";
// In milliseconds, the unit now() returns, so the two can be added directly when a timestamp is
// built.
constexpr double MINUTE = 60 * 1000;

// Looked up afresh on each call and dereferenced unchecked, so use it only after a PopupRig has
// booted the app.
PlayerData& player() { return *DataAccessor::instance().playerData(); }
double now() { return double(platform::runtime::wallClock().nowEpochMs()); }

// Lives counted (the twelfth level is open) and none left: the next one in
// `nextLifeMinutes` (the last of five missing lives).
void noLives(int coins, double nextLifeMinutes = 19) {
    // The 80 minutes are four further lives at 20 minutes each. With the default 19, lives are
    // full in 99 minutes; that still spans five 20-minute steps, so all five lives are missing.
    // Keep nextLifeMinutes above 0 and no higher than 20, or the count of missing lives changes.
    player().setHighestLevelCompleted(11);
    player().setTimestampWhenLivesFull(now() + 80 * MINUTE + nextLifeMinutes * MINUTE);
    player().setNumCurrency(coins);
}

// Runs the app for 0.6 s so the pop-in is over before a test taps or measures. Any time set
// through noLives() is therefore already 0.6 s older when this returns.
GetLivesPopup* openLives(PopupRig& rig) {
    rig.open(NAME);
    rig.seconds(0.6);
    return rig.newest<GetLivesPopup>(NAME);
}

// Returns the parameters of the matching page views, from the first brace to the end, in the order
// they were recorded. A matching view without a brace yields an empty string, because substr() may
// start exactly at the end; it still counts as an entry.
std::vector<std::string> viewsWith(PopupRig& rig, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& v : rig.pageViews())
        if (v.find(name) != std::string::npos) out.push_back(v.substr(v.find('{') == std::string::npos ? v.size() : v.find('{')));
    return out;
}

}  // namespace

TEST(GetLivesPopupTest, ShowsNoLivesTheTimeToTheNextAndTheRefillWithTheCoinsAtTheScreensCorner) {
    // The sizes differ in shape as well as scale: width over height is about 0.65, 0.81, 0.53 and
    // 0.56. The size is a boot option, so each one needs a rig of its own.
    const struct {
        int width, height;
    } screens[] = {{480, 740}, {600, 740}, {480, 900}, {1080, 1920}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        PopupRig::Options o;
        o.width = screen.width;
        o.height = screen.height;
        PopupRig rig(o);
        ASSERT_TRUE(rig.booted());
        noLives(250, 19);
        // Forgets what booting recorded, so the single page view expected below can only come from
        // opening the popup.
        rig.clearCalls();
        auto* popup = openLives(rig);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(rig.pageViews().size(), 1u);
        EXPECT_NE(rig.pageViews()[0].find("GetLivesPopup"), std::string::npos);
        EXPECT_EQ(popup->headerText()->text(), "Out of Lives");
        ASSERT_NE(popup->livesDisplayBig(), nullptr);
        EXPECT_EQ(popup->livesDisplayBig()->numLivesLeftText()->text(), "0");
        EXPECT_EQ(popup->livesDisplayBig()->countdownText()->text(), "19:00");
        EXPECT_FLOAT_EQ(popup->livesDisplayBig()->scaleX(), 1.4f);
        ASSERT_NE(rig.shell().find("refillLivesButton"), nullptr);
        ASSERT_NE(rig.shell().find("closeBtn"), nullptr);
        // The coins display: 12 design pixels right of and 8 below the screen's corner.
        auto* coins = popup->currencyDisplay();
        ASSERT_NE(coins, nullptr);
        EXPECT_EQ(coins->location(), "GetLivesPopup");
        // Maps the display's own origin to stage pixels, which takes in every parent's offset and
        // scale. The expected corner is computed from the content scale factor, so the same check
        // holds for all four screens.
        const auto at = coins->localToGlobal({0, 0});
        const double s = GameProperties::ContentScaleFactor;
        EXPECT_NEAR(at.x, 12 * s, 0.5);
        EXPECT_NEAR(at.y, 8 * s, 0.5);
        // The body is in the middle of the screen.
        const auto body = popup->back()->getBounds(&rig.shell().stage());
        // The tolerance is 5% of the screen's side, for example 24 pixels across on a width of 480
        // and 54 on 1080.
        EXPECT_NEAR(body.x + body.width / 2, screen.width / 2.0, 0.05 * screen.width);
        EXPECT_NEAR(body.y + body.height / 2, screen.height / 2.0, 0.05 * screen.height);
        // A second later the countdown has moved on.
        rig.seconds(1.0);
        EXPECT_EQ(popup->livesDisplayBig()->countdownText()->text(), "18:59");
    }
}

// 99 is the exact price and leaves 0, which proves that the comparison includes equality; 250
// leaves 151.
TEST(GetLivesPopupTest, WithEnoughCoinsTheRefillTakesNinetyNineMakesFiveLivesAndCloses) {
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    const struct {
        int coins, after;
    } table[] = {{99, 0}, {250, 151}};
    // All rows share one running app, so noLives() has to undo the previous row's refill, and the
    // wait at the end of the row has to see the old popup gone before the next one opens.
    for (const auto& row : table) {
        SCOPED_TRACE(row.coins);
        noLives(row.coins);
        auto* popup = openLives(rig);
        // hear() hands back a list that goes on recording, held here by reference. It is emptied
        // for each row, otherwise the second row would also count the first row's event.
        auto& refilled = rig.shell().hear(GameEvent::PLAYER_JUST_REFILLED_LIVES);
        refilled.clear();
        rig.clearCalls();
        ASSERT_TRUE(rig.tap("refillLivesButton"));
        EXPECT_EQ(player().numCurrency(), row.after);
        EXPECT_EQ(player().getNumLivesLeft(), 5);
        EXPECT_EQ(refilled.size(), 1u);
        EXPECT_EQ(viewsWith(rig, "RefillLivesButtonClicked"),
                  std::vector<std::string>{"{\"hasEnoughCurrencyToRefillLives\":true}"});
        // Hiding starts at once while the popup object is still there to ask. After the 0.8 s
        // below it has left the panels, so the pointer is not used again.
        EXPECT_TRUE(popup->isHiding());
        EXPECT_FALSE(popup->isListening());
        EXPECT_EQ(rig.openCount(SHOP), 0u);
        rig.seconds(0.8);
        EXPECT_EQ(rig.openCount(NAME), 0u);
    }
}

TEST(GetLivesPopupTest, ShortOfCoinsTheShopOpensAboveAndCoinsEarnedThereCompleteTheRefillOnceTheyReachThePrice) {
    using S = std::string_view;
    const S ad = GameEvent::PLAYER_JUST_EARNED_CURRENCY_FROM_OPT_IN_AD,
            pack = GameEvent::PLAYER_JUST_EARNED_CURRENCY_FROM_PURCHASE;
    // Every refill costs 99. 98 + 20 - 99 = 19; 40 + 20 = 60 is too little and stays untouched; 60
    // + 100 - 99 = 61; 0 + 100 - 99 = 1.
    const struct {
        const char* name;
        int coins;
        std::vector<std::pair<int, S>> earnings;  // coins added, then the event
        bool refilled;
        int after;
    } table[] = {
        {"98 and an ad", 98, {{20, ad}}, true, 19},
        {"40 and an ad", 40, {{20, ad}}, false, 60},
        {"40, an ad, then a pack", 40, {{20, ad}, {100, pack}}, true, 61},
        {"0 and a pack", 0, {{100, pack}}, true, 1},
    };
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        noLives(row.coins);
        auto* popup = openLives(rig);
        rig.clearCalls();
        ASSERT_TRUE(rig.tap("refillLivesButton"));
        EXPECT_EQ(viewsWith(rig, "RefillLivesButtonClicked"),
                  std::vector<std::string>{"{\"hasEnoughCurrencyToRefillLives\":false}"});
        ASSERT_EQ(rig.openCount(SHOP), 1u);
        EXPECT_TRUE(popup->isWaitingForCoins());
        // The shop lies above the lives popup.
        auto* shop = rig.newest<GetCoinsPopup>(SHOP);
        // Child indices can be compared only between siblings, so the shared parent is asserted
        // first.
        ASSERT_EQ(shop->parent(), popup->parent());
        EXPECT_GT(shop->parent()->getChildIndex(shop), popup->parent()->getChildIndex(popup));
        // A second attempt adds no second listener: one refill per earning at most.
        rig.shell().panels().closeByName(SHOP);
        // Lets the shop leave before the button under it is tapped again. The lives popup is still
        // waiting for coins at this point, which is what makes the second tap a repeated attempt.
        rig.seconds(0.6);
        ASSERT_TRUE(rig.tap("refillLivesButton"));
        rig.seconds(0.6);
        // Drops the views of the two taps, leaving only what the earnings cause.
        rig.clearCalls();
        // The balance is raised before the event goes out, because the event is sent without an
        // amount and the popup has to judge by the player's balance. In the third row the ad
        // reaches 60 and must record no view; the pack then reaches 160 and records exactly one. A
        // doubled listener would show up as an extra view.
        for (const auto& [add, event] : row.earnings) {
            player().setNumCurrency(player().numCurrency() + add);
            rig.shell().sceneEvent(event);
        }
        EXPECT_EQ(player().numCurrency(), row.after);
        EXPECT_EQ(player().getNumLivesLeft(), row.refilled ? 5 : 0);
        EXPECT_EQ(popup->isHiding(), row.refilled);
        // The refill runs the button's steps again, page view included.
        EXPECT_EQ(viewsWith(rig, "RefillLivesButtonClicked"),
                  row.refilled ? std::vector<std::string>{"{\"hasEnoughCurrencyToRefillLives\":true}"}
                               : std::vector<std::string>{});
        // A row without a refill leaves its popup open, so both are closed here for every row to
        // give the next one a clean start.
        rig.shell().panels().closeByName(SHOP, true);
        rig.shell().panels().closeByName(NAME, true);
        rig.seconds(0.8);
        ASSERT_EQ(rig.openCount(NAME), 0u);
    }
}

// Unlike the table above, this goes through the shop's own button and the ad's events, so the
// reward of 20 is credited by the running code and not by the test.
TEST(GetLivesPopupTest, ARewardedAdWatchedInTheShopPaysForTheRefillAndBothPopupsClose) {
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    noLives(98);
    auto* lives = openLives(rig);
    ASSERT_TRUE(rig.tap("refillLivesButton"));
    rig.seconds(0.6);
    auto* shop = rig.newest<GetCoinsPopup>(SHOP);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(rig.tap("watchAdForCoinsButton"));
    rig.adEvent(GetCoinsPopup::AD_REWARD_CONFIRMED);
    rig.adEvent(GetCoinsPopup::AD_STOPPED);
    // 118 coins after the reward, less the price, leave 19.
    EXPECT_EQ(player().numCurrency(), 98 + 20 - 99);
    EXPECT_EQ(player().getNumLivesLeft(), 5);
    EXPECT_TRUE(shop->isHiding());
    EXPECT_TRUE(lives->isHiding());
    rig.seconds(0.8);
    EXPECT_EQ(rig.openCount(SHOP), 0u);
    EXPECT_EQ(rig.openCount(NAME), 0u);
}

TEST(GetLivesPopupTest, APackBoughtInTheShopThroughTheStoreCompletesTheRefillAndClosesBoth) {
    PopupRig::Options o;
    // Makes the rig's store complete the purchase, so the coins arrive through the store's reply.
    o.purchase = "ok";
    PopupRig rig(o);
    ASSERT_TRUE(rig.booted());
    noLives(30);
    openLives(rig);
    ASSERT_TRUE(rig.tap("refillLivesButton"));
    rig.seconds(0.6);
    ASSERT_TRUE(rig.tap("buyCoinsButton0"));
    // Waits for both popups to go instead of a fixed time, since the reply, the refill and the two
    // drop-outs follow one another. The limit turns a purchase that never completes into a
    // failure, not a hang.
    ASSERT_TRUE(rig.shell().runUntil([&] { return rig.openCount(SHOP) == 0 && rig.openCount(NAME) == 0; }, 120));
    EXPECT_EQ(player().numCurrency(), 30 + 100 - 99);
    EXPECT_EQ(player().getNumLivesLeft(), 5);
}

TEST(GetLivesPopupTest, ALifeComingBackClosesItWithinASecond) {
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    // Full in 80 minutes and 0.4 s. After the 0.6 s in openLives() slightly less than 80 minutes
    // remain, so four lives are missing and one is back.
    noLives(0, 0.4 / 60);  // the next life in 0.4 s
    auto* popup = openLives(rig);
    // Opened with 0.6 s of pop-in behind it, the life is back and the timer has seen it.
    EXPECT_EQ(player().getNumLivesLeft(), 1);
    rig.seconds(0.4);
    EXPECT_TRUE(popup->isHiding());
    EXPECT_FALSE(popup->isListening());
    rig.seconds(0.8);
    EXPECT_EQ(rig.openCount(NAME), 0u);

    // Without a life coming back it stays.
    noLives(0, 5);
    popup = openLives(rig);
    // With the opening, 3.6 s pass out of the 5 minutes to the next life, so the popup's timer has
    // run without a reason to close.
    rig.seconds(3);
    EXPECT_FALSE(popup->isHiding());
}

TEST(GetLivesPopupTest, TheGiftIconShowsOnlyWhenAnAdCanPayAndTheCoinsFallShort) {
    // 98 and 99 sit on either side of the price. The last two rows have no ad on offer, so the
    // icon stays away whether the coins fall short or not.
    const struct {
        bool ad;
        int coins;
        bool shown;
    } table[] = {{true, 98, true}, {true, 0, true}, {true, 99, false}, {false, 98, false}, {false, 500, false}};
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    for (const auto& row : table) {
        SCOPED_TRACE(std::to_string(row.ad) + " " + std::to_string(row.coins));
        // Set before the popup opens, so that its opening already sees whether an ad is on offer.
        rig.ads.optInAvailable = row.ad;
        noLives(row.coins);
        auto* popup = openLives(rig);
        // A missing icon and an invisible one both count as not shown.
        EXPECT_EQ(popup->adAvailableIcon() != nullptr && popup->adAvailableIcon()->visible(), row.shown);
        if (row.shown) {
            EXPECT_FLOAT_EQ(popup->adAvailableIcon()->alpha(), 0.9f);
            EXPECT_FALSE(popup->adAvailableIcon()->touchable());
            // The refill that opens the shop hides it.
            ASSERT_TRUE(rig.tap("refillLivesButton"));
            EXPECT_FALSE(popup->adAvailableIcon()->visible());
        }
        rig.shell().panels().closeByName(SHOP, true);
        rig.shell().panels().closeByName(NAME, true);
        rig.seconds(0.8);
    }
}

TEST(GetLivesPopupTest, ItsCloseStopsListeningSoCoinsArrivingWhileItDropsOutBuyNoRefill) {
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    noLives(50);
    auto* popup = openLives(rig);
    ASSERT_TRUE(rig.tap("refillLivesButton"));
    // Closing the shop alone leaves the lives popup waiting, so its own close button has to end
    // both the wait and the listening.
    rig.shell().panels().closeByName(SHOP);
    rig.seconds(0.6);
    ASSERT_TRUE(rig.tap("closeBtn"));
    EXPECT_TRUE(popup->isHiding());
    EXPECT_FALSE(popup->isListening());
    EXPECT_FALSE(popup->isWaitingForCoins());
    // Comes during the drop-out, while the popup still exists. 50 + 100 = 150 would cover the
    // price, so a listener left behind would leave 51 coins and five lives.
    player().onPlayerEarnCurrencyFromPurchase(100);
    EXPECT_EQ(player().numCurrency(), 150);
    EXPECT_EQ(player().getNumLivesLeft(), 0);
    rig.seconds(0.8);
    EXPECT_EQ(rig.openCount(NAME), 0u);

    // Closed by name while it waits, it is gone before the coins come: nothing is reached.
    noLives(50);
    openLives(rig);
    ASSERT_TRUE(rig.tap("refillLivesButton"));
    rig.shell().panels().closeByName(SHOP);
    rig.shell().panels().closeByName(NAME);
    rig.seconds(0.8);
    ASSERT_EQ(rig.openCount(NAME), 0u);
    // The popup has left the panels by now, so the test keeps no pointer to it and checks only the
    // player's coins and lives.
    player().onPlayerEarnCurrencyFromPurchase(100);
    EXPECT_EQ(player().numCurrency(), 150);
    EXPECT_EQ(player().getNumLivesLeft(), 0);
}
