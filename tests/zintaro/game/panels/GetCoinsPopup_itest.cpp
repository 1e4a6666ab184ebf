// The coin shop's popup on the running app's media (booted in process): its
// packs and ad offer at both texture sets, the purchase overlay and what
// brings it down, outcomes of other purchases, the real purchase road through
// the desktop billing, the ad button's guard, the rewarded ad in every order
// the ad service may report it, the sticker, and a popup closed by name.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/app/Application.h"
#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "support/PopupRig.h"
#include "support/ScriptedRandom.h"
#include "zintaro/game/panels/GetCoinsPopup.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/ui/shop/BuyCoinsButton.h"
#include "zintaro/ui/shop/CoinsDisplay.h"
#include "zintaro/ui/shop/WatchAdForCoinsButton.h"
#include "zintaro/utils/GameRandom.h"

using testsupport::PopupRig;
using zintaro::game::panels::GetCoinsPopup;
using zintaro::game::settings::DataAccessor;
using zintaro::gameplay::board::events::GameEvent;
using Value = platform::data::Value;

namespace {

constexpr const char* NAME = "GetCoinsPopup";
// The outcome names are taken from the popup itself, so the events sent here and those it listens
// for cannot drift apart.
constexpr std::string_view CONFIRMED = GetCoinsPopup::BUY_ITEM_CONFIRMED;
constexpr std::string_view FAILED = GetCoinsPopup::BUY_ITEM_FAILED;
constexpr std::string_view CANCELED = GetCoinsPopup::BUY_ITEM_CANCELED;

// The player data is looked up at each call and never kept, since every rig boots the app anew and
// a stored pointer would go stale.
int coins() { return DataAccessor::instance().playerData()->numCurrency(); }
void setCoins(int n) { DataAccessor::instance().playerData()->setNumCurrency(n); }

// Opens the popup and lets its pop-in end, so that taps land where it rests.
GetCoinsPopup* openShop(PopupRig& rig) {
    // The pointer returned belongs to the popup on screen. It must not be used once that popup has
    // been closed and dropped.
    rig.open(NAME);
    rig.seconds(0.6);
    return rig.newest<GetCoinsPopup>(NAME);
}

// Page views as their names only.
std::vector<std::string> viewNames(PopupRig& rig) {
    std::vector<std::string> names;
    for (const std::string& line : rig.pageViews()) {
        // A line reads "pageView NAME NUMBER ...", and "pageView " takes 9 characters, so the name
        // starts at 9. For BuyCoinsButtonClicked the next space is at 30, which gives 21
        // characters. Without such a space the rest of the line is taken.
        const size_t end = line.find(' ', 9);
        names.push_back(line.substr(9, end - 9));
    }
    return names;
}

// True only if all the packs agree with the asked state. With some on and some off it is false for
// either argument, so asking for false is not the opposite of asking for true.
bool allPacksTouchable(GetCoinsPopup& popup, bool touchable) {
    for (int i = 0; i < GetCoinsPopup::NUM_BUY_BUTTONS; ++i)
        if (popup.buyCoinsButton(i)->touchable() != touchable) return false;
    return true;
}

// The ad mediator's events, as the ad tables name them.
using S = std::string_view;
// Short names keep the event orders in the tables below readable as sequences.
constexpr S click = GetCoinsPopup::AD_CLICKED, stop = GetCoinsPopup::AD_STOPPED,
            reward = GetCoinsPopup::AD_REWARD_CONFIRMED, fail = GetCoinsPopup::AD_FAILED;

}  // namespace

TEST(GetCoinsPopupTest, ShowsTheFourPacksTheAdOfferAndTheBalanceAtBothTextureSets) {
    const struct {
        // r is the texture set the size must select. It is also the factor by which fonts grow and
        // the popup shrinks.
        int width, height, r;
    } sets[] = {{480, 740, 1}, {1080, 1920, 2}};
    // The text is the value with a thousands separator, and the two are checked apart: 2500 is
    // what the pack is worth, "2,500" what it shows.
    const struct {
        const char* id;
        const char* coins;
        const char* price;
        int value;
    } packs[] = {{"zintaro_coinpack_01", "100", "$0.99", 100},
                 {"zintaro_coinpack_02", "600", "$4.99", 600},
                 {"zintaro_coinpack_03", "2,500", "$19.99", 2500},
                 {"zintaro_coinpack_04", "12,500", "$99.99", 12500}};
    for (const auto& set : sets) {
        PopupRig::Options o;
        o.width = set.width;
        o.height = set.height;
        // The size is an option of the boot, so each set needs an app of its own.
        PopupRig rig(o);
        ASSERT_TRUE(rig.booted());
        // Every expected size below is built on r, so a wrong set ends the case here and not in a
        // string of misleading failures.
        ASSERT_EQ(zintaro::game::settings::AssetsList::resolutionIndex, set.r);
        // Drops the page views of the boot; what is left to count comes from opening the shop.
        rig.clearCalls();
        auto* popup = openShop(rig);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(viewNames(rig), std::vector<std::string>{"GetCoinsPopup"});
        EXPECT_EQ(popup->headerText()->text(), "Get Coins!");
        EXPECT_FLOAT_EQ(float(popup->headerText()->fontSize()), float(30 * set.r));
        // The scale undoes the larger fonts: at set 2 a header of 60 at half scale looks like the
        // 30 of set 1.
        EXPECT_FLOAT_EQ(popup->scaleX(), 1.0f / float(set.r));
        ASSERT_NE(popup->currencyDisplay(), nullptr);
        // Holds both when the display has no buy button and when it has a hidden one.
        EXPECT_FALSE(popup->currencyDisplay()->buyButton() && popup->currencyDisplay()->buyButton()->visible());
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            auto* pack = popup->buyCoinsButton(i);
            ASSERT_NE(pack, nullptr);
            // The name matters beyond this check: taps elsewhere find the packs by it.
            EXPECT_EQ(pack->name(), "buyCoinsButton" + std::to_string(i));
            EXPECT_EQ(pack->storeItemID(), packs[i].id);
            EXPECT_EQ(pack->coinValue(), packs[i].value);
            EXPECT_EQ(pack->coinValueText()->text(), packs[i].coins);
            EXPECT_EQ(pack->realMoneyPriceText()->text(), packs[i].price);
            EXPECT_FLOAT_EQ(float(pack->coinValueText()->fontSize()), float(50 * set.r));
            EXPECT_FLOAT_EQ(float(pack->realMoneyPriceText()->fontSize()), float(30 * set.r));
            EXPECT_FLOAT_EQ(pack->scaleX(), 0.75f);
        }
        auto* ad = popup->watchAdForCoinsButton();
        ASSERT_NE(ad, nullptr);
        EXPECT_TRUE(ad->isAdAvailable());
        EXPECT_EQ(ad->footerText()->text(), "Watch an ad");
        EXPECT_EQ(ad->coinValueText()->text(), "20");
        // The reward's size does not grow with the texture set.
        EXPECT_FLOAT_EQ(float(ad->coinValueText()->fontSize()), 50.0f);
        // It shows in its box at both sets (shrunk where the box is smaller than the size).
        const auto reward = ad->coinValueText()->textBounds();
        ASSERT_TRUE(reward);
        EXPECT_GT(reward->width, 0);
        // Text bounds are in the field's own coordinates, so the far edges can be compared with
        // the field's width and height; the 0.01 allows for rounding.
        EXPECT_LE(reward->x + reward->width, ad->coinValueText()->width() + 0.01f);
        EXPECT_LE(reward->y + reward->height, ad->coinValueText()->height() + 0.01f);
        EXPECT_NE(ad->adAvailableIcon(), nullptr);
        // The coin after the reward and the "Free!" header beside it do not overlap.
        ASSERT_NE(ad->coinIcon(), nullptr);
        // Both sides must be in the ad button's space: the coin is measured against it, and the
        // header's text offset is added to the header field's position.
        const auto coin = ad->coinIcon()->getBounds(ad);
        const auto header = ad->headerText()->textBounds();
        ASSERT_TRUE(header);
        EXPECT_GE(ad->headerText()->x() + header->x, coin.x + coin.width - 0.01f);
        EXPECT_GT(header->width, 0);
        // One stack: the packs 0 to 3 from the top, the ad button below the last, all centred on
        // the body, each below the one before without touching it.
        const auto body = popup->back()->getChildAt(0)->getBounds(popup->back());
        const float centre = body.x + body.width / 2;
        std::vector<platform::scene::Rectangle> stack;
        for (int i = 0; i < 4; ++i) stack.push_back(popup->buyCoinsButton(i)->getBounds(popup->back()));
        stack.push_back(ad->button()->getBounds(popup->back()));  // without the gift icon beside it
        for (size_t i = 0; i < stack.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(stack[i].x + stack[i].width / 2, centre, 0.5f);
            // Strictly greater, so two buttons whose edges touch already fail.
            if (i > 0) EXPECT_GT(stack[i].y, stack[i - 1].bottom());
        }
        // Every button lies inside the screen.
        for (const char* name : {"buyCoinsButton0", "buyCoinsButton1", "buyCoinsButton2", "buyCoinsButton3",
                                 "watchAdForCoinsButton", "closeBtn"}) {
            auto* shown = rig.shell().find(name);
            ASSERT_NE(shown, nullptr) << name;
            // Measured on the stage and held against the real window size, so popup scale and
            // letterboxing are both included.
            const auto b = shown->getBounds(&rig.shell().stage());
            EXPECT_GE(b.x, 0) << name;
            EXPECT_GE(b.y, 0) << name;
            EXPECT_LE(b.x + b.width, float(set.width)) << name;
            EXPECT_LE(b.y + b.height, float(set.height)) << name;
        }
    }
}

TEST(GetCoinsPopupTest, AGreyedAdButtonSaysSoAndIgnoresEveryTap) {
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    // Set before the popup opens, so this is the state the button starts in.
    rig.ads.optInAvailable = false;
    auto* popup = openShop(rig);
    auto* ad = popup->watchAdForCoinsButton();
    EXPECT_FALSE(ad->isAdAvailable());
    EXPECT_FLOAT_EQ(ad->alpha(), 0.4f);
    EXPECT_FALSE(ad->button()->enabled());
    // Two separate dimmings: 0.4 on the whole offer and 0.7 on the disabled button inside it.
    EXPECT_FLOAT_EQ(ad->button()->alpha(), 0.7f);
    EXPECT_EQ(ad->footerText()->text(), "Ad currently unavailable.");
    EXPECT_EQ(ad->adAvailableIcon(), nullptr);
    rig.clearCalls();
    // The 2.5 s between taps exceed the two seconds in which a working button ignores a repeat.
    // Only the greyed state can explain that no tap gets through.
    for (int i = 0; i < 3; ++i) {
        rig.tap("watchAdForCoinsButton");
        rig.seconds(2.5);
    }
    EXPECT_TRUE(rig.ads.shown.empty());
    EXPECT_TRUE(rig.pageViews().empty());
}

TEST(GetCoinsPopupTest, APackWaitsBehindTheOverlayAndAFailureMakesThePacksUsableAgain) {
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    // An amount that can be recognised in the page view below, and that must be unchanged after
    // the failure.
    setCoins(250);
    auto* popup = openShop(rig);
    auto& closes = rig.shell().hear(GameEvent::ON_CLOSE_GET_COINS_POPUP);
    rig.clearCalls();

    ASSERT_TRUE(rig.tap("buyCoinsButton1"));
    ASSERT_EQ(rig.purchaseRequests().size(), 1u);
    EXPECT_EQ(rig.purchaseRequests()[0]["id"].asString(), "zintaro_coinpack_02");
    // The view carries the counter's value from before it was raised. If the counter stood at 7,
    // the line says 7 and numPageViews() now returns 8, hence the minus one.
    EXPECT_EQ(rig.pageViews(),
              std::vector<std::string>{"pageView BuyCoinsButtonClicked " +
                                       std::to_string(DataAccessor::instance().numPageViews() - 1) +
                                       " {\"itemID\":\"zintaro_coinpack_02\",\"numPlayerCurrency\":250}"});
    ASSERT_NE(popup->topScrim(), nullptr);
    EXPECT_FLOAT_EQ(popup->topScrim()->alpha(), 0.5f);
    EXPECT_TRUE(allPacksTouchable(*popup, false));
    // The overlay lies over everything: the close and ad buttons cannot be reached.
    EXPECT_EQ(rig.shell().find("buyCoinsButton0"), nullptr);
    for (const char* name : {"closeBtn", "watchAdForCoinsButton"}) {
        auto* shown = rig.shell().find(name);
        ASSERT_NE(shown, nullptr) << name;
        const auto b = shown->getBounds(&rig.shell().stage());
        rig.tapAt(b.x + b.width / 2, b.y + b.height / 2);
    }
    // Leaves time for a closing or an ad that a tap might have set off with a delay.
    rig.seconds(0.5);
    EXPECT_FALSE(popup->isHiding());
    EXPECT_TRUE(rig.ads.shown.empty());
    EXPECT_TRUE(closes.empty());

    // Names the pack that was asked for; an outcome for another pack would leave the overlay up.
    rig.outcome(FAILED, Value::map({{"id", "zintaro_coinpack_02"}}));
    EXPECT_EQ(popup->topScrim(), nullptr);
    EXPECT_TRUE(allPacksTouchable(*popup, true));
    EXPECT_FALSE(popup->pendingPurchase());
    EXPECT_EQ(coins(), 250);
    // A failure opens no message.
    EXPECT_EQ(rig.openCount("BuyResultPopup"), 0u);

    // Touchable flags alone do not show that the popup is ready again. A second purchase, of
    // another pack, has to reach the store and raise the overlay once more.
    ASSERT_TRUE(rig.tap("buyCoinsButton3"));
    ASSERT_EQ(rig.purchaseRequests().size(), 2u);
    EXPECT_EQ(rig.purchaseRequests()[1]["id"].asString(), "zintaro_coinpack_04");
    EXPECT_NE(popup->topScrim(), nullptr);
    EXPECT_TRUE(allPacksTouchable(*popup, false));
}

TEST(GetCoinsPopupTest, OnlyTheOutcomeOfItsOwnPurchaseOfThatPackCounts) {
    // The pack behind buyCoinsButton1, the one tapped in the rows with tapFirst.
    const Value pack2 = Value::map({{"id", "zintaro_coinpack_02"}});
    const struct {
        const char* name;
        // A purchase must be pending for an outcome to count. Then the pack's own id decides, and
        // a null id ends the wait too, as there is no product to compare. Another id or an error
        // text leaves it waiting, and so does a confirmation marked as recovered, since it belongs
        // to an earlier purchase.
        bool tapFirst;
        std::string_view type;
        Value data;
        const char* expected;  // "waits", "open again", "closes", "as before"
    } table[] = {
        {"confirmed, that pack", true, CONFIRMED, pack2, "closes"},
        {"failed, that pack", true, FAILED, pack2, "open again"},
        {"cancelled, that pack", true, CANCELED, pack2, "open again"},
        {"failed without a product (no billing)", true, FAILED, Value::map({{"id", Value()}}), "open again"},
        {"confirmed, another pack", true, CONFIRMED, Value::map({{"id", "zintaro_coinpack_01"}}), "waits"},
        {"confirmed, that pack found owned at start", true, CONFIRMED,
         Value::map({{"id", "zintaro_coinpack_02"}, {"recovered", true}}), "waits"},
        {"failed, another pack", true, FAILED, Value::map({{"id", "zintaro_coinpack_03"}}), "waits"},
        {"inventory failure", true, FAILED, Value::map({{"id", ""}}), "waits"},
        {"an error text", true, FAILED, Value::map({{"id", "billing unavailable"}}), "waits"},
        {"confirmed with nothing asked", false, CONFIRMED, pack2, "as before"},
        {"failed with nothing asked", false, FAILED, Value::map({{"id", Value()}}), "as before"},
    };
    // One app serves all rows, so each row has to leave no popup behind for the next.
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        auto* popup = openShop(rig);
        ASSERT_NE(popup, nullptr);
        if (row.tapFirst) ASSERT_TRUE(rig.tap("buyCoinsButton1"));
        rig.outcome(row.type, row.data);
        const std::string expected = row.expected;
        // The four words unfold into states. "waits": overlay up, packs locked, purchase pending.
        // "closes": overlay still up and packs still locked, but nothing pending and the popup
        // hiding. "open again" and "as before" look alike, with no overlay and the packs usable;
        // they differ in whether a purchase had been started.
        EXPECT_EQ(popup->isHiding(), expected == "closes");
        EXPECT_EQ(popup->topScrim() != nullptr, expected == "waits" || expected == "closes");
        EXPECT_EQ(allPacksTouchable(*popup, true), expected == "open again" || expected == "as before");
        EXPECT_EQ(popup->pendingPurchase().has_value(), expected == "waits");
        // Needed after every row, as most of them leave the popup open. The count below confirms
        // that it is gone before the next opens.
        rig.shell().panels().closeByName(NAME, true);
        rig.seconds(0.8);
        ASSERT_EQ(rig.openCount(NAME), 0u);
    }
}

TEST(GetCoinsPopupTest, APackBoughtThroughTheStoreIsCreditedAndClosesThePopup) {
    PopupRig::Options o;
    // Makes the desktop billing answer with a success, so the outcome comes through the store and
    // is not sent by the test.
    o.purchase = "ok";
    PopupRig rig(o);
    ASSERT_TRUE(rig.booted());
    setCoins(190);
    auto* popup = openShop(rig);
    auto& closes = rig.shell().hear(GameEvent::ON_CLOSE_GET_COINS_POPUP);
    ASSERT_TRUE(rig.tap("buyCoinsButton0"));
    // The answer takes its own time, so the app runs until the popup starts to hide. The limit
    // turns a lost answer into a failure instead of an endless loop.
    ASSERT_TRUE(rig.shell().runUntil([&] { return popup->isHiding(); }, 120));
    // The first pack's 100 coins on top of 190, credited by the time the popup begins to close.
    EXPECT_EQ(coins(), 290);
    // The closing is announced when it starts. The same count after the popup is gone shows that
    // it is not announced a second time.
    EXPECT_EQ(closes.size(), 1u);
    // The overlay stays until the popup is gone: 0.24 s of drop, then the 0.5 s fade.
    EXPECT_NE(popup->topScrim(), nullptr);
    // Drop and fade take 0.74 s together: at 0.7 s the popup still exists, at 0.8 s it does not.
    rig.seconds(0.7);
    EXPECT_EQ(rig.openCount(NAME), 1u);
    rig.seconds(0.1);
    EXPECT_EQ(rig.openCount(NAME), 0u);
    EXPECT_EQ(closes.size(), 1u);
}

TEST(GetCoinsPopupTest, APurchaseWithoutOutcomeKeepsItsOverlayUntilTheShopIsClosedByName) {
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    auto* popup = openShop(rig);
    auto& closes = rig.shell().hear(GameEvent::ON_CLOSE_GET_COINS_POPUP);
    ASSERT_TRUE(rig.tap("buyCoinsButton2"));
    // There is no time limit on a purchase: without an outcome the overlay stays, however long it
    // takes.
    rig.seconds(30);
    EXPECT_NE(popup->topScrim(), nullptr);
    EXPECT_EQ(rig.openCount(NAME), 1u);
    // Closed by name it only fades: no drop and no close announcement.
    const float backY = popup->back()->y();
    rig.shell().panels().closeByName(NAME);
    // Part of the way through the fade: visibly fainter, yet still there. The second 0.3 s takes
    // it past the end.
    rig.seconds(0.3);
    EXPECT_FLOAT_EQ(popup->back()->y(), backY);
    EXPECT_LT(popup->alpha(), 1.0f);
    rig.seconds(0.3);
    EXPECT_EQ(rig.openCount(NAME), 0u);
    EXPECT_TRUE(closes.empty());
}

TEST(GetCoinsPopupTest, TheAdButtonTakesOneTapInTwoSecondsByTheWallClock) {
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    rig.ads.showAnswer = false;  // the popup stays as it is between taps
    openShop(rig);
    const struct {
        // The wait counts from the previous tap, and shows is the running total. The taps fall at
        // 0, 1984, 2000, 3000 and 6000 ms and are heeded at 0, 2000 and 6000. The refused tap at
        // 1984 does not restart the two seconds, or the one 16 ms later would fail as well.
        int64_t afterMs;
        size_t shows;
    } taps[] = {{0, 1}, {1984, 1}, {16, 2}, {1000, 2}, {3000, 3}};
    for (const auto& t : taps) {
        rig.shell().run(t.afterMs);
        rig.tap("watchAdForCoinsButton");
        EXPECT_EQ(rig.ads.shown.size(), t.shows) << "after " << t.afterMs << " ms";
    }
    // Each request names the same placement, the opt-in one.
    for (const std::string& placement : rig.ads.shown) EXPECT_EQ(placement, "OptInAd");
}

TEST(GetCoinsPopupTest, ARefusedAdLeavesTheSoundsPlayingAndSendsNoStart) {
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    rig.ads.showAnswer = false;
    setCoins(42);
    auto* popup = openShop(rig);
    // Without this the page view of the opening shop would be counted with that of the tap.
    rig.clearCalls();
    rig.tap("watchAdForCoinsButton");
    EXPECT_EQ(rig.ads.shown.size(), 1u);
    ASSERT_EQ(rig.pageViews().size(), 1u);
    EXPECT_NE(rig.pageViews()[0].find("WatchAdForCoinsButtonClicked"), std::string::npos);
    EXPECT_NE(rig.pageViews()[0].find("{\"numPlayerCurrency\":42}"), std::string::npos);
    // The sounds are paused only for an ad that really starts. A pause here would have no ending
    // ad to undo it.
    EXPECT_TRUE(rig.sounds->pauses.empty());
    // No ad of this popup is running, and that is what makes it ignore the events sent below.
    EXPECT_EQ(popup->adState(), GetCoinsPopup::AdState::None);
    // The mediator's events of someone else's ad are not heeded.
    for (std::string_view type : {GetCoinsPopup::AD_CLICKED, GetCoinsPopup::AD_STOPPED, GetCoinsPopup::AD_REWARD_CONFIRMED})
        rig.adEvent(type);
    // Had the click or the reward been taken for its own ad, the balance would now be 62.
    EXPECT_EQ(coins(), 42);
    EXPECT_FALSE(popup->isHiding());
    EXPECT_TRUE(rig.sounds->pauses.empty());
}

TEST(GetCoinsPopupTest, TheRewardedAdPaysOnceWhateverOrderItsEventsComeIn) {
    const struct {
        const char* name;
        // A click counts as earning the reward just as a confirmation does, so "click, stop" pays
        // 20. A stop before either is noted as a cancel, yet a reward arriving after it is still
        // paid. A failure ends the matter, and a reward after it pays nothing.
        std::vector<S> events;
        int paid;
        std::vector<std::string> views;  // after "WatchAdForCoinsButtonClicked"
        bool clickReport;
    } table[] = {
        {"click, stop", {click, stop}, 20, {"AdOptInStart"}, true},
        {"reward, stop", {reward, stop}, 20, {"AdOptInStart"}, false},
        {"stop, reward", {stop, reward}, 20, {"AdOptInStart", "AdOptInCancelOrQuit"}, false},
        {"click, stop, reward", {click, stop, reward}, 20, {"AdOptInStart"}, true},
        {"reward, reward, stop", {reward, reward, stop}, 20, {"AdOptInStart"}, false},
        {"stop alone", {stop}, 0, {"AdOptInStart", "AdOptInCancelOrQuit"}, false},
        {"failed", {fail}, 0, {"AdOptInStart", "AdOptInFailed"}, false},
        {"failed, reward", {fail, reward}, 0, {"AdOptInStart", "AdOptInFailed"}, false},
    };
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Set anew for each row, so a paid row ends at 118 and an unpaid one at 98 whatever came
        // before.
        setCoins(98);
        auto* popup = openShop(rig);
        auto& closes = rig.shell().hear(GameEvent::ON_CLOSE_GET_COINS_POPUP);
        // The rows share one app, so the counts of closings, calls and pauses are emptied to
        // belong to this row alone.
        closes.clear();
        rig.clearCalls();
        rig.sounds->pauses.clear();
        ASSERT_TRUE(rig.tap("watchAdForCoinsButton"));
        ASSERT_EQ(popup->adState(), GetCoinsPopup::AdState::Showing);
        // Sent back to back with no frame between them, so the later ones reach a popup that the
        // first may already have set to closing.
        for (S type : row.events) rig.adEvent(type);
        EXPECT_EQ(coins(), 98 + row.paid);
        std::vector<std::string> expected{"WatchAdForCoinsButtonClicked"};
        expected.insert(expected.end(), row.views.begin(), row.views.end());
        EXPECT_EQ(viewNames(rig), expected);
        // The start and the outcomes carry no page-view number.
        for (const std::string& line : rig.pageViews())
            if (line.find("AdOptIn") != std::string::npos) EXPECT_NE(line.find(" -1 "), std::string::npos) << line;
        // One pause and one resume, however many events end the ad. A second resume could release
        // a pause held for something else.
        EXPECT_EQ(rig.sounds->pauses, (std::vector<std::string>{"pause -1", "resume -1"}));
        // Payment is what closes the shop. After a cancel or a failure it stays open for another
        // choice.
        EXPECT_EQ(popup->isHiding(), row.paid > 0);
        EXPECT_EQ(closes.size(), row.paid > 0 ? 1u : 0u);
        const auto impressions = rig.calls("adImpression ");
        // The impression is reported with the payment, the click only where a click event came, so
        // the two counts differ between rows.
        EXPECT_EQ(impressions, row.paid > 0 ? std::vector<std::string>{"adImpression Heyzap mediation Fullscreen OptIn"}
                                            : std::vector<std::string>{});
        EXPECT_EQ(rig.calls("adClick ").size(), row.clickReport ? 1u : 0u);
        rig.shell().panels().closeByName(NAME, true);
        rig.seconds(0.8);
        ASSERT_EQ(rig.openCount(NAME), 0u);
        // Events after the popup is gone reach nothing.
        for (S type : row.events) rig.adEvent(type);
        // The same events again, now without a popup, must not pay a second time.
        EXPECT_EQ(coins(), 98 + row.paid);
        // A paid ad holds the next one back for four hours.
        EXPECT_EQ(DataAccessor::instance().playerData()->canWatchOptInAd(), row.paid == 0);
        // One millisecond more than the four hours: 14,400,001 ms. Only the clock is moved, and
        // without it a row after a paid one would find the ad held back.
        rig.shell().boot().clock().advance(4 * 3600 * 1000 + 1);
        rig.shell().frame();
    }
}

// Whatever became of the popup, a reward confirmed for its ad is paid once:
// coins, the rewarded-ad time stamp and the impression.
TEST(GetCoinsPopupTest, AShopClosedWhileItsAdRunsGivesTheSoundsBackAndTheAdStillPays) {
    const struct {
        const char* name;
        // Unlike in the table above, none of these reaches a popup: the shop is closed first, so
        // the payment cannot depend on the popup being alive.
        std::vector<S> events;  // after the popup is gone
        int paid;
    } table[] = {
        {"reward, stop", {reward, stop}, 20},
        {"stop, reward", {stop, reward}, 20},
        {"click, stop", {click, stop}, 20},
        {"stop alone", {stop}, 0},
        {"failed, reward", {fail, reward}, 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Each row boots its own app, so a paid row's hold on ads does not carry over and no clock
        // has to be moved.
        PopupRig rig;
        ASSERT_TRUE(rig.booted());
        setCoins(10);
        openShop(rig);
        rig.tap("watchAdForCoinsButton");
        EXPECT_EQ(rig.sounds->pauses, std::vector<std::string>{"pause -1"});
        // This empties the recorded calls but not the list of pauses, which is why the pause of
        // the tap is still expected below.
        rig.clearCalls();
        rig.shell().panels().closeByName(NAME);
        rig.seconds(0.8);
        ASSERT_EQ(rig.openCount(NAME), 0u);
        // The resume comes from closing the shop and not from an event of the ad, as none has been
        // sent yet.
        EXPECT_EQ(rig.sounds->pauses, (std::vector<std::string>{"pause -1", "resume -1"}));
        for (S type : row.events) rig.adEvent(type);
        for (S type : row.events) rig.adEvent(type);  // told twice: still once
        EXPECT_EQ(coins(), 10 + row.paid);
        // The four-hour hold starts exactly when coins were paid, so an ad that was stopped or
        // failed may be tried again.
        EXPECT_EQ(DataAccessor::instance().playerData()->canWatchOptInAd(), row.paid == 0) << "the ad timer";
        EXPECT_EQ(rig.calls("adImpression ").size(), row.paid ? 1u : 0u);
        // Still the one pause and the one resume: a stop that arrives late does not resume the
        // sounds again.
        EXPECT_EQ(rig.sounds->pauses.size(), 2u);
    }
}

TEST(GetCoinsPopupTest, TheStickerMarksTheSixHundredOrTheTwentyFiveHundredPackByTheCosmeticStream) {
    PopupRig rig;
    ASSERT_TRUE(rig.booted());
    // The rows at 0.4999 and 0.5 fix the border: a draw below one half marks pack 1, one half and
    // above marks pack 2.
    const struct {
        double draw;
        int pack;
        const char* region;
    } table[] = {{0.0, 1, "mostPopularSticker"}, {0.4999, 1, "mostPopularSticker"}, {0.5, 2, "bestValueSticker"},
                 {0.99, 2, "bestValueSticker"}};
    // Stands in for the rules stream so that its draws can be counted.
    testsupport::ScriptedRandom rules({}, 0.25);
    testsupport::RulesRandomScope scope(rules);
    auto* textures = core::app::Application::context()->getRealization<core::assets::textureManager::ITextureManager>();
    for (const auto& row : table) {
        SCOPED_TRACE(row.draw);
        // Local to the loop body, so it has to be taken out of GameRandom before the body ends.
        // That happens right after the opening, which is when the sticker is chosen.
        testsupport::ScriptedRandom cosmetic({row.draw}, 0.9);
        zintaro::utils::GameRandom::setCosmetic(&cosmetic);
        const size_t rulesBefore = rules.draws();
        rig.open(NAME);
        zintaro::utils::GameRandom::setCosmetic(nullptr);
        EXPECT_EQ(cosmetic.draws(), 1u);
        // Opening a shop must leave the rules stream untouched, since one extra draw would shift
        // every later number a game takes from it.
        EXPECT_EQ(rules.draws(), rulesBefore);
        rig.seconds(0.6);
        auto* popup = rig.newest<GetCoinsPopup>(NAME);
        EXPECT_EQ(popup->stickerPack(), row.pack);
        ASSERT_NE(popup->calloutSticker(), nullptr);
        EXPECT_EQ(popup->calloutSticker()->texture(), textures->getTextureInAtlas(row.region));
        // The sticker overlaps the pack it marks, and a touchable one would catch taps meant for
        // the pack.
        EXPECT_FALSE(popup->calloutSticker()->touchable());
        // On the left end of its pack.
        const auto sticker = popup->calloutSticker()->getBounds(popup->back());
        const auto pack = popup->buyCoinsButton(row.pack)->getBounds(popup->back());
        // The left edges lie less than one sticker width apart, and the next two checks ask for
        // vertical overlap. The exact place is left to the layout.
        EXPECT_LT(std::abs(sticker.x - pack.x), sticker.width);
        EXPECT_GT(sticker.y + sticker.height, pack.y);
        EXPECT_LT(sticker.y, pack.y + pack.height);
        rig.shell().panels().closeByName(NAME, true);
        rig.seconds(0.8);
    }
    // One seed, one sticker; the seeds show both.
    std::set<int> seen;
    // Each seed is used twice: the first opening records the pack and the second must repeat it,
    // which shows that the choice depends on nothing but the seed.
    for (unsigned long long seed = 1; seed <= 8; ++seed) {
        int first = 0;
        for (int again = 0; again < 2; ++again) {
            zintaro::utils::GameRandom::seedDefaults(seed);
            auto* popup = openShop(rig);
            if (again == 0) first = popup->stickerPack();
            else EXPECT_EQ(popup->stickerPack(), first) << "seed " << seed;
            seen.insert(popup->stickerPack());
            rig.shell().panels().closeByName(NAME, true);
            rig.seconds(0.8);
        }
    }
    // Both packs must turn up among the eight seeds. The draws are seeded, so the result is the
    // same on each run.
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}
