// The title and level-select screens in the running app (booted in process):
// the Play Games buttons by sign-in, Play heard once, the music started over
// and never doubled, the level-select screen's displays, header, Back, the
// feedback effects and the loading overlay that leads into the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "app/AndroidApplicationConfigurator.h"
#include "app/AndroidApplicationStarter.h"
#include "core/app/Application.h"
#include "core/app/IApplicationContext.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/social/GameServiceManager.h"
#include "core/sounds/ISoundManager.h"
#include "core/sounds/soundManager/ISoundClip.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/native/Standins.h"
#include "platform/render/CurrentContext.h"
#include "platform/render/IGpuContext.h"
#include "platform/runtime/KeyCodes.h"
#include "support/ShellRig.h"
#include "zintaro/game/fsm/states/GameState.h"
#include "zintaro/game/fsm/states/IntroState.h"
#include "zintaro/game/fsm/states/LevelSelectState.h"
#include "zintaro/game/panels/IntroPanel.h"
#include "zintaro/game/panels/LevelsPanel.h"
#include "zintaro/game/panels/levels/LevelsBox.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/EventBusConstants.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/core/GuiEvent.h"
#include "zintaro/ui/shop/BoughtCoinsEffect.h"
#include "zintaro/ui/shop/BoughtLivesEffect.h"
#include "zintaro/ui/shop/CoinsDisplay.h"
#include "zintaro/ui/shop/LivesDisplay.h"

using testsupport::ShellRig;
using testsupport::StandInPanel;
using zintaro::game::panels::IntroPanel;
using zintaro::game::panels::LevelsPanel;
using zintaro::game::settings::DataAccessor;
using zintaro::game::settings::EventBusConstants;
using zintaro::game::settings::PanelNames;
using zintaro::gameplay::board::events::GameEvent;
namespace states = zintaro::game::fsm::states;

namespace {

// Returns the panel opened last under the name, or null when none is open or it has another type.
// The pointer doesn't own the panel, so fetch it again after the panel has been closed or
// reopened.
template <class P>
P* openPanel(ShellRig& rig, const std::string& name) {
    auto open = rig.panels().getPanel(name);
    if (!open || open->empty()) return nullptr;
    return dynamic_cast<P*>(open->back().get());
}

// One channel means the music plays once, two that it was started over a copy still playing. A
// clip that isn't found counts as 0.
size_t musicChannels() {
    auto* sounds = core::app::Application::context()->getRealization<core::sounds::ISoundManager>();
    auto clip = sounds->getSound("BackgroundMusic");
    return clip ? clip->numChannels() : 0;
}

// Scores for 48 levels by index from 0: the first n get 150 and the rest 0. So wins(11) marks
// indices 0 to 10 as won, and the twelfth level is the next to play.
std::map<int, double> wins(int n) {
    std::map<int, double> m;
    for (int i = 0; i < 48; ++i) m[i] = i < n ? 150 : 0;
    return m;
}

ShellRig::Options popups() {
    ShellRig::Options o;
    o.standIns = {PanelNames::GET_COINS_POPUP, PanelNames::GET_LIVES_POPUP};
    return o;
}

}  // namespace

TEST(IntroPanel, ThePlayGamesButtonFollowsTheSignInAndNeitherShowsWithoutAManager) {
    ShellRig rig;
    ASSERT_TRUE(rig.booted());
    auto* title = openPanel<IntroPanel>(rig, PanelNames::INTRO_PANEL);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->gsLoginButton()->visible()) << "signed out: Login";
    EXPECT_FALSE(title->gsLogoutButton()->visible());
    EXPECT_EQ(title->playText()->text(), "Play");

    // Login changes nothing until the service reports the sign-in.
    ASSERT_TRUE(rig.tap("gsLoginButton"));
    EXPECT_TRUE(title->gsLoginButton()->visible());
    // The sign-in is reported some time after the tap, so the test runs the app until Logout
    // shows, within a limit that turns a missing report into a failure.
    ASSERT_TRUE(rig.runUntil([&] { return title->gsLogoutButton()->visible(); }, 60));
    EXPECT_FALSE(title->gsLoginButton()->visible());

    // A title opened while signed in shows Logout.
    rig.panels().closeByName(PanelNames::INTRO_PANEL);
    rig.panels().open(PanelNames::INTRO_PANEL);
    // Reopening makes a new panel, so the earlier pointer must not be used any longer.
    title = openPanel<IntroPanel>(rig, PanelNames::INTRO_PANEL);
    EXPECT_TRUE(title->gsLogoutButton()->visible());
    EXPECT_FALSE(title->gsLoginButton()->visible());

    // Logout shows Login at once.
    ASSERT_TRUE(rig.tap("gsLogoutButton"));
    EXPECT_TRUE(title->gsLoginButton()->visible());
    EXPECT_FALSE(title->gsLogoutButton()->visible());

    // Without a game-service manager neither shows.
    rig.boot().starter().configurator().addRealizationByName(core::social::GameServiceManager::QUALIFIED_NAME, {});
    // Opened while the former title is still open; openPanel takes the last one, which is the
    // title built without a manager.
    rig.panels().open(PanelNames::INTRO_PANEL);
    title = openPanel<IntroPanel>(rig, PanelNames::INTRO_PANEL);
    EXPECT_FALSE(title->gsLoginButton()->visible());
    EXPECT_FALSE(title->gsLogoutButton()->visible());
}

TEST(IntroPanel, TheLogoStandsWhollyOnTheScreenAndCentredAtBothTextureSets) {
    // Two portrait screens of different size and one that is wider than it is high.
    for (const auto& [width, height] : {std::pair{480, 740}, {1080, 1920}, {800, 600}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ShellRig::Options o;
        o.width = width;
        o.height = height;
        // The test compares drawn pixels, so it needs a real drawing context.
        o.gl = true;
        ShellRig rig(o);
        ASSERT_TRUE(rig.booted());
        auto* title = openPanel<IntroPanel>(rig, PanelNames::INTRO_PANEL);
        ASSERT_NE(title, nullptr);
        ASSERT_NE(title->logo(), nullptr);
        rig.run(8500);  // the boot screen stays over the title for 5 s, then fades for 3 s
        // The logo's ink on screen: the columns where the title differs with
        // and without it, the clock standing still in between.
        auto frame = [&] {
            rig.render();
            return platform::render::requireContext().readBackBuffer();
        };
        const auto with = frame();
        title->logo()->setVisible(false);
        const auto without = frame();
        ASSERT_EQ(with.width(), width);
        // An empty span to start from. If no pixel differs, first stays at the width and last at
        // -1, so the check that first is not beyond last fails.
        int first = width, last = -1;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < width; ++x)
                if (with.getPixel32(x, y) != without.getPixel32(x, y)) first = std::min(first, x), last = std::max(last, x);
        ASSERT_LE(first, last) << "the logo shows nothing";
        // Ink in the outermost column would mean that the logo may go on beyond the screen, so
        // columns 0 and width - 1 must both be free of it.
        EXPECT_GT(first, 0) << "the logo runs off the left edge";
        EXPECT_LT(last, width - 1) << "the logo runs off the right edge";
        // Both ends are inclusive, hence the + 1: columns 100 to 379 give a centre of 240, the
        // middle of a screen 480 wide. The tolerance is 2 % of the width, 9.6 pixels there.
        EXPECT_NEAR((first + last + 1) / 2.0f, width / 2.0f, width * 0.02f) << first << ".." << last;
    }
}

TEST(IntroPanel, ASecondPlayBeforeTheFadeIsNotHeardAndTheMusicNeverDoubles) {
    ShellRig rig(popups());
    ASSERT_TRUE(rig.booted());
    rig.frames(5);
    EXPECT_EQ(musicChannels(), 1u);
    // Listening starts before the first tap, so both presses are counted in the list this refers
    // to.
    auto& plays = rig.hear(zintaro::gameplay::core::GuiEvent::IntroPlayButtonClicked);
    ASSERT_TRUE(rig.tap("playButton"));
    EXPECT_EQ(rig.state(), states::LevelSelectState::Name);
    // The title still fades out under the level-select screen; its Play is pressed again.
    auto* title = openPanel<IntroPanel>(rig, PanelNames::INTRO_PANEL);
    ASSERT_NE(title, nullptr);
    // The event is dispatched on the button itself, since a tap at its place would have to get
    // past the level-select screen.
    title->playButton()->dispatchEventWith(platform::events::Event::TRIGGERED, true);
    // Both presses were sent out, so the single page view below means that the second one was not
    // acted on.
    EXPECT_EQ(plays.size(), 2u);
    EXPECT_EQ(rig.state(), states::LevelSelectState::Name);
    size_t levelSelects = 0;
    // A prefix test, adding 1 for each match. The space at the end keeps out page names that
    // merely begin with LevelSelect.
    for (const auto& call : rig.analytics().calls) levelSelects += call.rfind("pageView LevelSelect ", 0) == 0;
    EXPECT_EQ(levelSelects, 1u) << "the second Play found no state listening";

    // Each round starts at level select, goes to the title by Back and returns by Play. Both
    // directions are checked because the music could double on either.
    for (int round = 0; round < 3; ++round) {
        rig.run(600);
        EXPECT_EQ(musicChannels(), 1u) << "round " << round << " at level select";
        rig.boot().stage().onKey(true, platform::runtime::KEY_BACK);
        rig.boot().stage().onKey(false, platform::runtime::KEY_BACK);
        ASSERT_EQ(rig.state(), states::IntroState::Name);
        rig.run(600);
        EXPECT_EQ(musicChannels(), 1u) << "round " << round << " at the title";
        ASSERT_TRUE(rig.tap("playButton"));
    }
}

TEST(LevelsPanel, TheLivesDisplayShowsFromTheTwelfthLevelOn) {
    // Around the threshold: with 10 wins the eleventh level is next and the display is absent,
    // with 11 wins the twelfth is next and it shows.
    const struct {
        int won;
        bool shown;
    } table[] = {{0, false}, {10, false}, {11, true}, {30, true}};
    ShellRig rig(popups());
    ASSERT_TRUE(rig.booted());
    for (const auto& row : table) {
        rig.useCatalogue(48, wins(row.won));
        // Goes through the title first, so that level select is entered anew and builds its screen
        // from the new catalogue.
        rig.request(states::IntroState::Name);
        rig.request(states::LevelSelectState::Name);
        auto* screen = openPanel<LevelsPanel>(rig, PanelNames::LEVELS_PANEL);
        ASSERT_NE(screen, nullptr);
        // Confirms that the scores were taken over, so a wrong display below can't come from the
        // test's own data.
        EXPECT_EQ(DataAccessor::instance().playerData()->highestLevelCompleted(), row.won);
        // A display that isn't wanted is not attached to the screen at all, so the test looks at
        // its parent and not at its visible flag.
        EXPECT_EQ(screen->livesDisplay()->parent() != nullptr, row.shown) << row.won;
        EXPECT_EQ(screen->header()->text(), "Choose Level");
        EXPECT_NE(screen->coinsDisplay()->parent(), nullptr);
        EXPECT_FALSE(screen->achievementsButton()->visible()) << "not signed in";
    }
}

TEST(LevelsPanel, TheDisplaysSitInTheScreensCornersAtBothTextureSets) {
    const struct {
        int width, height;
        float headerY;
    } table[] = {{480, 740, 45}, {1080, 1920, 50}, {480, 1000, 45}};
    for (const auto& row : table) {
        ShellRig::Options o = popups();
        o.width = row.width;
        o.height = row.height;
        ShellRig rig(o);
        ASSERT_TRUE(rig.booted());
        // Twelve wins, enough for the lives display to be on the screen and measurable.
        rig.useCatalogue(48, wins(12));
        rig.request(states::LevelSelectState::Name);
        rig.run(1100);
        auto* screen = openPanel<LevelsPanel>(rig, PanelNames::LEVELS_PANEL);
        ASSERT_NE(screen, nullptr);
        // The header's y is in its parent's coordinates, so it isn't multiplied by the screen
        // width as the stage bounds below are.
        EXPECT_EQ(screen->header()->y(), row.headerY);
        const auto coins = screen->coinsDisplay()->getBounds(&rig.stage());
        // The margins scale with the width alone: 12 by 8 at 480, and 27 by 18 at 1080, which is
        // 2.25 times as wide. The 480 x 1000 row shows that extra height doesn't push the display
        // down.
        EXPECT_NEAR(coins.x, 12 * (row.width / 480.0), 1.5) << row.width << "x" << row.height;
        EXPECT_NEAR(coins.y, 8 * (row.width / 480.0), 1.5) << "the top of the screen, not of the canvas";
        const auto lives = screen->livesDisplay()->getBounds(&rig.stage());
        EXPECT_LT(lives.x + lives.width, row.width) << "inside the screen";
        // The right end may lie at most 60 scaled units from the edge: beyond 420 on a screen 480
        // wide, beyond 945 at 1080.
        EXPECT_GT(lives.x + lives.width, row.width - 60 * (row.width / 480.0));
    }
}

TEST(LevelsPanel, BackClosesTheCoinsPopupThenTheLivesPopupThenLeadsToTheTitle) {
    ShellRig rig(popups());
    ASSERT_TRUE(rig.booted());
    rig.request(states::LevelSelectState::Name);
    rig.panels().open(PanelNames::GET_LIVES_POPUP);
    rig.panels().open(PanelNames::GET_COINS_POPUP);
    // Drops what was noted while the popups were set up, so the comparisons below see just what
    // Back causes.
    StandInPanel::log().clear();
    const auto back = [&] {
        rig.boot().stage().onKey(true, platform::runtime::KEY_BACK);
        rig.boot().stage().onKey(false, platform::runtime::KEY_BACK);
        rig.frames(2);
    };
    back();
    EXPECT_EQ(StandInPanel::log(), (std::vector<std::string>{"close GetCoinsPopup"}));
    EXPECT_EQ(rig.state(), states::LevelSelectState::Name);
    back();
    // The log isn't cleared between presses, so the second press adds one entry to the first.
    EXPECT_EQ(StandInPanel::log(), (std::vector<std::string>{"close GetCoinsPopup", "close GetLivesPopup"}));
    EXPECT_EQ(rig.state(), states::LevelSelectState::Name);
    // With both popups closed, the same key now leaves the screen.
    back();
    EXPECT_EQ(rig.state(), states::IntroState::Name);
    EXPECT_TRUE(rig.isOpen(PanelNames::INTRO_PANEL));
}

TEST(LevelsPanel, AChosenLevelShowsLoadingAndTheGameStateFollowsATenthOfASecondLater) {
    ShellRig rig(popups());
    ASSERT_TRUE(rig.booted());
    rig.request(states::LevelSelectState::Name);
    auto* screen = openPanel<LevelsPanel>(rig, PanelNames::LEVELS_PANEL);
    ASSERT_NE(screen, nullptr);
    rig.run(1100);
    ASSERT_TRUE(rig.tap("level1"));
    EXPECT_TRUE(screen->isLoading());
    EXPECT_EQ(rig.state(), states::LevelSelectState::Name);
    ASSERT_NE(screen->loadingText(), nullptr);
    EXPECT_EQ(screen->loadingText()->text(), "Loading...");
    EXPECT_NE(screen->scrim(), nullptr);
    // The box and the coins are hidden while loading, so no second level can be picked there.
    EXPECT_FALSE(screen->levelsBox()->visible());
    EXPECT_FALSE(screen->coinsDisplay()->visible());
    EXPECT_TRUE(screen->header()->visible()) << "the header stays";

    // Back is no longer answered; the chosen level starts.
    rig.boot().stage().onKey(true, platform::runtime::KEY_BACK);
    EXPECT_EQ(rig.state(), states::LevelSelectState::Name);
    // Three frames are still short of the tenth of a second; the 100 ms run after them goes past
    // it.
    rig.frames(3);
    EXPECT_EQ(rig.state(), states::LevelSelectState::Name);
    rig.run(100);
    EXPECT_EQ(rig.state(), states::GameState::Name);
    // Button names count from 1 and level indices from 0, so level1 is index 0.
    EXPECT_EQ(DataAccessor::instance().currentLevel(), 0);
}

TEST(LevelsPanel, CoinsAndHeartsFollowPurchasesRewardsAndRefills) {
    ShellRig rig(popups());
    ASSERT_TRUE(rig.booted());
    rig.request(states::LevelSelectState::Name);
    auto* screen = openPanel<LevelsPanel>(rig, PanelNames::LEVELS_PANEL);
    ASSERT_NE(screen, nullptr);
    // Lists the effects now on the content layer in child order, coin effects with their number of
    // coins. Other children are passed over.
    const auto effects = [&] {
        std::vector<std::string> out;
        auto* content = screen->contentLayer();
        for (int i = 0; i < content->numChildren(); ++i) {
            if (auto* c = dynamic_cast<zintaro::ui::shop::BoughtCoinsEffect*>(content->getChildAt(i)))
                out.push_back("coins " + std::to_string(c->coinCount()));
            if (dynamic_cast<zintaro::ui::shop::BoughtLivesEffect*>(content->getChildAt(i))) out.push_back("hearts");
        }
        return out;
    };
    // The coin count depends on the pack id, and pack 07 is a purchase that adds no effect here.
    const struct {
        std::string_view type;
        platform::data::Value data;
        std::vector<std::string> added;
    } table[] = {
        {"BUY_COINS_FOR_REAL_MONEY_CONFIRMED", platform::data::Value::map({{"id", "zintaro_coinpack_01"}}), {"coins 30"}},
        {"BUY_COINS_FOR_REAL_MONEY_CONFIRMED", platform::data::Value::map({{"id", "zintaro_coinpack_04"}}), {"coins 320"}},
        {"BUY_COINS_FOR_REAL_MONEY_CONFIRMED", platform::data::Value::map({{"id", "zintaro_coinpack_07"}}), {}},
        {GameEvent::PLAYER_JUST_EARNED_CURRENCY_FROM_OPT_IN_AD, {}, {"coins 10"}},
        {GameEvent::PLAYER_JUST_REFILLED_LIVES, {}, {"hearts"}},
    };
    for (const auto& row : table) {
        // Effects of earlier rows are still running, so the old ones are cut from the front. In
        // the second row "coins 30" was there before, the list becomes "coins 30", "coins 320",
        // and "coins 320" is left to compare. This relies on new effects being added behind the
        // old and on no time passing in between.
        const auto before = effects();
        rig.sceneEvent(row.type, row.data);
        auto after = effects();
        after.erase(after.begin(), after.begin() + long(before.size()));
        EXPECT_EQ(after, row.added) << row.type << " " << row.data.dump();
    }
    // The effects end by themselves.
    rig.run(7000);
    EXPECT_TRUE(effects().empty());
}

TEST(LevelsPanel, TheAchievementsButtonFollowsTheSignIn) {
    ShellRig rig(popups());
    ASSERT_TRUE(rig.booted());
    rig.request(states::LevelSelectState::Name);
    auto* screen = openPanel<LevelsPanel>(rig, PanelNames::LEVELS_PANEL);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->achievementsButton()->visible());
    // The sign-in is announced straight on the game-services topic, so the button is tested
    // without a real login.
    rig.sceneEvent(EventBusConstants::GAME_SERVICES_LOGGED_IN, {}, EventBusConstants::TOPIC_GAME_SERVICES);
    EXPECT_TRUE(screen->achievementsButton()->visible());
    // Listens on the UI topic: a tap on the button sends a request there, and one tap must give
    // exactly one.
    auto& shows = rig.hear(EventBusConstants::UI_EVENT_SHOW_GAMESERVICE_ACHIEVEMENTS, EventBusConstants::TOPIC_UI);
    rig.run(1100);
    ASSERT_TRUE(rig.tap("achievementsButton"));
    EXPECT_EQ(shows.size(), 1u);
    rig.sceneEvent(EventBusConstants::GAME_SERVICES_LOGGED_OUT, {}, EventBusConstants::TOPIC_GAME_SERVICES);
    EXPECT_FALSE(screen->achievementsButton()->visible());
}
