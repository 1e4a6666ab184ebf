// The coins and lives displays and the coins and hearts effects on the
// running app's media (booted in process), at both texture sets where sizes
// depend on them: balance texts, the free-coins and "+" buttons, taps that
// lead to the coin shop or the lives popup, the lives texts by the wall
// clock with the pulsing "+", and the flights of coins and hearts.
#include <gtest/gtest.h>

#include "core/ads/IAdMediator.h"
#include "core/app/Application.h"
#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/runtime/Clock.h"
#include "platform/scene/Stage.h"
#include "support/RecordingSoundManager.h"
#include "support/ScriptedRandom.h"
#include "support/ShellRig.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/ui/shop/BoughtCoinsEffect.h"
#include "zintaro/ui/shop/BoughtLivesEffect.h"
#include "zintaro/ui/shop/CoinsDisplay.h"
#include "zintaro/ui/shop/LivesDisplay.h"

using testsupport::ShellRig;
using testsupport::StandInPanel;
using zintaro::game::settings::DataAccessor;
using zintaro::gameplay::board::events::GameEvent;
using zintaro::ui::shop::BoughtCoinsEffect;
using zintaro::ui::shop::BoughtLivesEffect;
using zintaro::ui::shop::CoinsDisplay;
using zintaro::ui::shop::LivesDisplay;

namespace {

// In milliseconds, the unit of the wall clock's epoch time.
constexpr double MINUTE = 60 * 1000;

// Dereferences the running application's context, so it may be called only once a rig has booted.
// The tests assert booted() first for that reason.
core::app::IApplicationContext& context() { return *core::app::Application::context(); }
core::assets::textureManager::ITextureManager* textures() {
    return context().getRealization<core::assets::textureManager::ITextureManager>();
}
// A double, so that fractions of a minute can be added to it when a player's timestamp is set.
double now() { return double(platform::runtime::wallClock().nowEpochMs()); }

// An ad mediator whose rewarded ad is there or not.
struct FixedAds : core::ads::IAdMediator {
    // Read anew on each query, so a test can change the answer after a display has been built.
    bool optIn = false;
    bool checkOptInAdAvailability() override { return optIn; }
    bool checkInterstitialAdAvailability() override { return false; }
};

ShellRig::Options shopRig(int width = 480, int height = 740) {
    ShellRig::Options o;
    o.width = width;
    o.height = height;
    o.standIns = {zintaro::game::settings::PanelNames::GET_COINS_POPUP, zintaro::game::settings::PanelNames::GET_LIVES_POPUP};
    return o;
}

// Places a widget on the rig's stage, where taps can find it, and hands the same pointer back so
// that building and placing fit in one expression.
template <class T>
std::shared_ptr<T> onStage(ShellRig& rig, std::shared_ptr<T> widget, float x = 100, float y = 100) {
    widget->setX(x);
    widget->setY(y);
    rig.stage().addChild(widget);
    return widget;
}

}  // namespace

TEST(CoinsDisplay, TheBalanceWithCommasAndItsSizeAtBothTextureSets) {
    // The screen size decides which texture set the app picks: the small screen gets set 1 and the
    // large one set 2.
    const struct {
        int width, height, set;
    } sets[] = {{480, 740, 1}, {1080, 1920, 2}};
    // The text shrinks from 19.2 to 17 once the balance has five digits, so 9999 and 10000 stand
    // on either side of the switch. Sizes are for set 1 and double on set 2.
    const struct {
        int coins;
        const char* text;
        double size;
    } table[] = {{0, "0", 19.2}, {190, "190", 19.2}, {9999, "9,999", 19.2}, {10000, "10,000", 17}, {1234567, "1,234,567", 17}};
    for (const auto& s : sets) {
        ShellRig rig(shopRig(s.width, s.height));
        ASSERT_TRUE(rig.booted());
        // The font sizes below are multiplied by the set, so the choice is confirmed first.
        ASSERT_EQ(zintaro::game::settings::AssetsList::resolutionIndex, s.set);
        auto display = onStage(rig, std::make_shared<CoinsDisplay>(context(), "LevelsPanel", true, true));
        for (const auto& row : table) {
            // The display is already on the stage here, so its text has to follow the change of
            // balance by itself.
            DataAccessor::instance().playerData()->setNumCurrency(row.coins);
            EXPECT_EQ(display->coinsText()->text(), row.text) << row.coins;
            // The cast rounds the expected size to float, as the field stores it. 19.2 has no
            // exact binary form, and the double would not compare equal.
            EXPECT_DOUBLE_EQ(display->coinsText()->fontSize(), float(row.size * s.set)) << row.coins << " at set " << s.set;
            EXPECT_EQ(display->coinsText()->fontName(), "berlin-sans-demi-white");
            EXPECT_EQ(display->coinsText()->hAlign(), "left");
        }
        display->dispose();
    }
}

TEST(CoinsDisplay, ExtrasChooseTheButtonAndATouchLeadsToTheCoinShop) {
    ShellRig rig(shopRig());
    ASSERT_TRUE(rig.booted());
    FixedAds ads;
    // The accessor is given a pointer to a local object, which is why the test sets it back to
    // null before it ends.
    DataAccessor::instance().setAdMediator(&ads);
    // Index 5 is the first at which rewarded ads are offered. Any lower and the rows with an ad
    // would show the + button.
    DataAccessor::instance().playerData()->setHighestLevelCompleted(5);
    DataAccessor::instance().playerData()->setNumCurrency(250);
    // The rig returns a reference to a list that goes on filling, so it is cleared for each row
    // and its size is that row's number of clicks.
    auto& clicks = rig.hear(GameEvent::COINS_DISPLAY_CLICKED);
    const struct {
        const char* name;
        bool extras, large, ad;
        const char* tapped;
        bool plusShown, freeShown;
        size_t clicks;
    } table[] = {
        {"no ad: the + button", true, true, false, "buyButton", true, false, 1},
        {"a rewarded ad: the free-coins button", true, true, true, "adAvailableButton", false, true, 1},
        {"the small free-coins button", true, false, true, "adAvailableButton", false, true, 1},
        {"without extras", false, false, true, "coinsDisplay", false, false, 0},
    };
    for (const auto& row : table) {
        // Must be set before the display is built, because the display asks for the ad's
        // availability at that time and not again by itself.
        ads.optIn = row.ad;
        clicks.clear();
        StandInPanel::log().clear();
        rig.analytics().calls.clear();
        auto display = onStage(rig, std::make_shared<CoinsDisplay>(context(), "Test", row.extras, row.large));
        EXPECT_EQ(display->buyButton()->visible(), row.plusShown) << row.name;
        // Without extras the free-coins button is not created at all, so the pointer is tested
        // before its visibility is read.
        EXPECT_EQ(display->adAvailableButton() && display->adAvailableButton()->visible(), row.freeShown) << row.name;
        EXPECT_EQ(display->adAvailableButton() != nullptr, row.extras) << row.name;
        ASSERT_TRUE(rig.tap(row.tapped)) << row.name;
        EXPECT_EQ(clicks.size(), row.clicks) << row.name;
        if (row.clicks) {
            // Both buttons lead to the same popup, and a tap opens it exactly once.
            EXPECT_EQ(StandInPanel::log(), (std::vector<std::string>{"open GetCoinsPopup"})) << row.name;
            ASSERT_FALSE(rig.analytics().calls.empty());
            // The page view counter has already moved on when it is read here, so the number that
            // was sent is one less.
            EXPECT_EQ(rig.analytics().calls.back(),
                      "pageView CoinsDisplayBuyButtonClicked " + std::to_string(DataAccessor::instance().numPageViews() - 1) +
                          " {\"numPlayerCurrency\":250}")
                << row.name;
        } else {
            EXPECT_TRUE(StandInPanel::log().empty()) << row.name;
            EXPECT_TRUE(rig.analytics().calls.empty()) << row.name;
        }
        // Closes the popup this row opened so that the next row starts without it. The loop runs
        // over a list returned by value, which closing a panel cannot change underneath it; a name
        // without open panels gives an empty list.
        for (auto& p : rig.panels().getPanel(zintaro::game::settings::PanelNames::GET_COINS_POPUP).value_or(
                 std::vector<std::shared_ptr<core::panels::IPanel>>{}))
            rig.panels().close(p.get());
        display->removeFromParent();
        display->dispose();
    }
    // The mediator is a local of this test, and the accessor outlives it.
    DataAccessor::instance().setAdMediator(nullptr);
}

TEST(CoinsDisplay, TheFreeCoinsButtonFollowsTheAdAvailabilityWhenAsked) {
    ShellRig rig(shopRig());
    ASSERT_TRUE(rig.booted());
    FixedAds ads;
    DataAccessor::instance().setAdMediator(&ads);
    DataAccessor::instance().playerData()->setHighestLevelCompleted(5);
    auto display = onStage(rig, std::make_shared<CoinsDisplay>(context(), "LevelsPanel", true, true));
    EXPECT_FALSE(display->adAvailableButton()->visible());
    ads.optIn = true;
    EXPECT_FALSE(display->adAvailableButton()->visible()) << "only when asked";
    display->updateAdAvailability();
    EXPECT_TRUE(display->adAvailableButton()->visible());
    EXPECT_FALSE(display->buyButton()->visible());
    // One index below the limit. The mediator still reports an ad, so only the level can hide the
    // button now.
    DataAccessor::instance().playerData()->setHighestLevelCompleted(4);
    display->updateAdAvailability();
    EXPECT_FALSE(display->adAvailableButton()->visible()) << "no rewarded ads up to level index 4";
    display->dispose();
    DataAccessor::instance().setAdMediator(nullptr);
}

TEST(LivesDisplay, TextsByTheWallClockAndThePulsingPlus) {
    // A life takes 20 minutes and five are the most. At 45 minutes three lives are pending, so 2
    // are left, and the next is due in 45 - 40 = 5 minutes. At exactly 40 two are pending and a
    // whole 20:00 remains. The first two rows give 70 minutes, which infinite lives and the level
    // limit of the lives system must both override.
    const struct {
        const char* name;
        bool infinite;
        int highest;
        double fullIn;  // minutes from now until all lives are back
        const char* countdown;
        const char* count;  // "" when hidden
        bool button;
    } table[] = {
        {"infinite lives", true, 30, 70, " lots", "", false},
        {"the lives system is off", false, 10, 70, " full", "5", false},
        {"five lives", false, 11, 0, " full", "5", false},
        {"one life pending", false, 11, 19.999 / 1, "20:00", "4", false},
        {"two and a bit pending", false, 11, 45, "5:00", "2", false},
        {"exactly two lives pending", false, 11, 40, "20:00", "3", false},
        {"no life left", false, 11, 100, "20:00", "0", true},
        // 19:59.4 to the next life shows as the whole second it rounds up to.
        {"no life left, a little less", false, 11, 99.99, "20:00", "0", true},
    };
    ShellRig rig(shopRig());
    ASSERT_TRUE(rig.booted());
    for (const auto& row : table) {
        auto* player = DataAccessor::instance().playerData();
        // Comes before the two setters, so that restoring the player's data cannot overwrite the
        // row's level and timestamp.
        player->restoreFrom(platform::data::Value::map({{"hasInfiniteLives", row.infinite}}));
        player->setHighestLevelCompleted(row.highest);
        player->setTimestampWhenLivesFull(now() + row.fullIn * MINUTE);
        auto lives = std::make_shared<LivesDisplay>();
        // The texts are filled in here from the player's data, so the row's values have to be in
        // place. They are checked straight away, without waiting for a tick.
        lives->initialize(context());
        onStage(rig, lives, 300, 100);
        EXPECT_EQ(lives->countdownText()->text(), row.countdown) << row.name;
        EXPECT_EQ(lives->numLivesLeftText()->visible(), std::string(row.count) != "") << row.name;
        if (*row.count) EXPECT_EQ(lives->numLivesLeftText()->text(), row.count) << row.name;
        EXPECT_EQ(lives->infinityText()->visible(), row.infinite) << row.name;
        EXPECT_EQ(lives->getLivesButton()->visible(), row.button) << row.name;
        // The pulse has to run exactly while the button shows. A tween left on a hidden button
        // would go unnoticed on screen.
        EXPECT_EQ(lives->isGetLivesButtonTweening(), row.button) << row.name;
        EXPECT_FLOAT_EQ(lives->scaleX(), LivesDisplay::SCALE);
        lives->dispose();
    }
}

TEST(LivesDisplay, TheCountdownTicksAndTheFirstTickAfterALifeStopsThePulse) {
    ShellRig rig(shopRig());
    ASSERT_TRUE(rig.booted());
    auto* player = DataAccessor::instance().playerData();
    player->setHighestLevelCompleted(11);
    // Four whole lives of 20 minutes and 3 s of the fifth are outstanding, so none is left.
    player->setTimestampWhenLivesFull(now() + 80 * MINUTE + 3000);  // no life; 3 s to the next one
    auto lives = std::make_shared<LivesDisplay>();
    lives->initialize(context());
    onStage(rig, lives, 300, 100);
    EXPECT_EQ(lives->countdownText()->text(), "0:03");
    ASSERT_TRUE(lives->isGetLivesButtonTweening());
    // 0.7 s into the pulse the scale should have left its resting value and lie between the two
    // ends of the pulse.
    rig.run(700);
    const float pulsing = lives->getLivesButton()->scaleX();
    EXPECT_NE(pulsing, LivesDisplay::BUTTON_SCALE);
    EXPECT_GE(pulsing, LivesDisplay::PULSE_LOW_SCALE - 0.001f);
    EXPECT_LE(pulsing, LivesDisplay::PULSE_SCALE + 0.001f);

    // A touch anywhere opens the lives popup while "+" shows.
    StandInPanel::log().clear();
    // The tap is aimed at the display as a whole, not at the button.
    ASSERT_TRUE(rig.tap("livesDisplay"));
    EXPECT_EQ(StandInPanel::log(), (std::vector<std::string>{"open GetLivesPopup"}));

    // Together with the 700 ms above, 2 s have passed, which leaves one of the 3.
    rig.run(1300);
    EXPECT_EQ(lives->countdownText()->text(), "0:01");
    // Now 3.1 s have passed. The life has arrived, and the 19:59.9 left to the next one is rounded
    // up to 20:00.
    rig.run(1100);
    EXPECT_EQ(lives->numLivesLeftText()->text(), "1");
    EXPECT_EQ(lives->countdownText()->text(), "20:00");
    EXPECT_FALSE(lives->getLivesButton()->visible());
    EXPECT_FALSE(lives->isGetLivesButtonTweening());
    // Stopping the pulse must also restore the resting scale, or the button would keep the size it
    // had at that moment.
    EXPECT_FLOAT_EQ(lives->getLivesButton()->scaleX(), LivesDisplay::BUTTON_SCALE);

    // While "+" is hidden a touch does nothing.
    StandInPanel::log().clear();
    // The tap still finds the display, so an empty log means that the touch was ignored and not
    // that it missed.
    ASSERT_TRUE(rig.tap("livesDisplay"));
    EXPECT_TRUE(StandInPanel::log().empty());
    lives->dispose();
}

TEST(BoughtCoinsEffect, CoinsAndSoundsByRewardIndex) {
    // Up to 60 coins there is one drop sound per coin. Larger rewards are thinned out: 120 coins
    // give 60 sounds, one for two coins, and 320 give 64, one for five. The indices 7 and -1 lie
    // outside the rewards and fall back to 320 coins with the spill sound alone.
    const struct {
        int index, coins;
        std::vector<std::string> start;
        int drops;
    } table[] = {
        {0, 10, {"CoinsSpill"}, 10},
        {1, 30, {"CoinsSpill"}, 30},
        {2, 60, {"CoinsSpill", "PowerupBombExplosion"}, 60},
        {3, 120, {"CoinsSpill", "Success"}, 60},
        {4, 320, {"CoinsSpill", "levelCompleteAppear", "PowerupAdjacentOrBombComboSingle"}, 64},
        {7, 320, {"CoinsSpill"}, 64},
        {-1, 320, {"CoinsSpill"}, 64},
    };
    ShellRig rig;
    ASSERT_TRUE(rig.booted());
    for (const auto& row : table) {
        // Fixing the cosmetic random value at 0.5 makes the coins' starting places predictable.
        // The generator is local to the loop, so the global pointer to it is cleared at the end of
        // each row.
        testsupport::ScriptedRandom cosmetic({}, 0.5);
        zintaro::utils::GameRandom::setCosmetic(&cosmetic);
        testsupport::RecordingSoundManager sounds;
        auto layer = onStage(rig, std::make_shared<platform::scene::Sprite>(), 0, 0);
        auto effect = std::make_shared<BoughtCoinsEffect>();
        layer->addChild(effect);
        effect->initialize(textures(), &sounds, row.index, 42, 28);
        EXPECT_EQ(effect->coinCount(), row.coins) << row.index;
        std::vector<std::string> played;
        // No time has passed since initialize, so the list holds the opening sounds only, in the
        // order they were played. The coin drops come later.
        for (auto& c : sounds.calls) played.push_back(c.id);
        EXPECT_EQ(played, row.start) << row.index;
        if (row.index == 4) EXPECT_EQ(sounds.calls.back().volume, 2);
        EXPECT_FALSE(effect->touchable());
        // Every coin starts within 30 + 0.8 n of the centre (u = 0.5: half of it, at angle pi).
        const float expectedX = 240 - 0.5f * (30 + 0.8f * float(row.coins));
        // Worked for index 0: 10 coins give a radius of 30 + 8 = 38, half of it is 19, and the
        // angle pi points left, so x is 240 - 19 = 221. The child added last is the one looked at.
        EXPECT_NEAR(effect->getChildAt(effect->numChildren() - 1)->x(), expectedX, 0.01) << row.index;
        // endsAfter() is in seconds and run() takes milliseconds. Stopping 200 ms early falls into
        // the wait after the last landing, when the coins are gone but the effect is still
        // attached.
        rig.run(int64_t(effect->endsAfter() * 1000) - 200);
        EXPECT_EQ(effect->coinsInFlight(), 0) << "every coin has arrived";
        EXPECT_EQ(sounds.count("CoinDrop"), row.drops) << row.index;
        EXPECT_EQ(effect->parent(), layer.get()) << "the effect waits a second after the last coin";
        // Ends 200 ms past the end of the effect. The test's own pointer keeps the object alive,
        // so its missing parent can be checked.
        rig.run(400);
        EXPECT_EQ(effect->parent(), nullptr) << "then it removes itself";
        zintaro::utils::GameRandom::setCosmetic(nullptr);
        layer->removeFromParent();
    }
}

TEST(BoughtLivesEffect, ThirtySixHeartsRiseAndTheEffectEndsAfterSixSeconds) {
    ShellRig rig;
    ASSERT_TRUE(rig.booted());
    testsupport::RecordingSoundManager sounds;
    auto layer = onStage(rig, std::make_shared<platform::scene::Sprite>(), 0, 0);
    auto effect = std::make_shared<BoughtLivesEffect>();
    layer->addChild(effect);
    effect->initialize(textures(), &sounds);
    // Also guarantees that the list is not empty, which the later calls to back() rely on.
    ASSERT_EQ(effect->hearts().size(), size_t(BoughtLivesEffect::HEARTS));
    for (auto& heart : effect->hearts()) {
        // The hearts exist from the start but are transparent and have no size until their own
        // animation begins.
        EXPECT_EQ(heart->alpha(), 0);
        EXPECT_EQ(heart->scaleX(), 0);
        // The hearts are scattered around the middle of the 480 x 740 canvas, (240, 370), by up to
        // 170 sideways and 100 up or down. The extra 0.01 allows for rounding.
        EXPECT_NEAR(heart->x(), 240, 170.01);
        EXPECT_NEAR(heart->y(), 370, 100.01);
    }
    // Taken before the clock moves. Smaller y is higher up, so a rising heart must end below this
    // number.
    const float startY = effect->hearts().back()->y();
    rig.run(2500);
    EXPECT_LT(effect->hearts().back()->y(), startY) << "the hearts rise";
    EXPECT_TRUE(sounds.calls.empty()) << "the hearts make no sound";
    // 2.5 s and 3.6 s make 6.1 s, just past the end at 6 s, by which time the effect has removed
    // itself from the layer.
    rig.run(3600);
    EXPECT_EQ(effect->parent(), nullptr);
    layer->removeFromParent();
}
