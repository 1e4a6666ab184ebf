// The app state machine of the running app (booted in process): its states
// and transitions, the start into the title with its page views and the
// session, requests switched inside their dispatch, Back by state, the app
// sent to the background, and the level-select state's answers.
#include <gtest/gtest.h>

#include "core/app/ApplicationContext.h"
#include "core/app/Application.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/fsm/IFSM.h"
#include "core/fsm/ITransition.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/fsm/WrongStateError.h"
#include "core/localization/ILocalizationManager.h"
#include "core/saldor/CommunicationEvent.h"
#include "core/saldor/ICommunicationManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "core/sounds/ISoundChannel.h"
#include "core/sounds/ISoundManager.h"
#include "core/storage/IStorageManager.h"
#include "game/fsm/AndroidAppFsmConfiguration.h"
#include "game/fsm/AndroidGameState.h"
#include "game/fsm/AndroidInitializeState.h"
#include "game/fsm/AndroidIntroState.h"
#include "platform/runtime/KeyCodes.h"
#include "support/FakePageBridge.h"
#include "support/ScriptedRandom.h"
#include "support/ShellRig.h"
#include "zintaro/gameplay/board/base/DelayTimer.h"
#include "zintaro/utils/GameUtility.h"
#include "zintaro/game/Game.h"
#include "zintaro/game/fsm/AppFsmConfiguration.h"
#include "zintaro/game/fsm/states/GameState.h"
#include "zintaro/game/fsm/states/InitializeState.h"
#include "zintaro/game/fsm/states/IntroState.h"
#include "zintaro/game/fsm/states/LevelSelectState.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/EventBusConstants.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

using testsupport::ShellRig;
using testsupport::StandInPanel;
using zintaro::game::settings::DataAccessor;
using zintaro::game::settings::EventBusConstants;
using zintaro::game::settings::PanelNames;
using zintaro::gameplay::board::events::GameEvent;
namespace states = zintaro::game::fsm::states;

namespace {

// Every popup name the shell opens or closes, as stand-ins.
ShellRig::Options withStandIns(std::vector<std::string> extra = {}) {
    // Builds rig options in which the listed popups are StandInPanels, whose opens and closes land
    // in StandInPanel::log(). LEVELS_PANEL is not among the eight names; a test that wants its
    // closing logged passes it through extra.
    ShellRig::Options o;
    o.standIns = {PanelNames::GET_COINS_POPUP,        PanelNames::GET_LIVES_POPUP,  PanelNames::GAME_COMPLETED_PANEL,
                  PanelNames::GAMEEND_PANEL,          PanelNames::GOAL_PANEL,       PanelNames::EXPLAIN_GIFT_ICON_POPUP,
                  PanelNames::BUY_RESULT_POPUP,       PanelNames::DEFAULT_MESSAGE};
    // Extra names go after the fixed eight and are not checked for duplicates.
    for (auto& e : extra) o.standIns.push_back(e);
    return o;
}

// Turns the transitions into "from > to" strings in the order the configuration returns them, so
// comparing the result with a table checks the order as well as the content.
std::vector<std::string> transitions(const core::fsm::IFSMConfiguration& c) {
    std::vector<std::string> out;
    for (const auto& t : c.getTransitions()) out.push_back(t->from()->name() + " > " + t->to()->name());
    return out;
}

}  // namespace

// Runs the same checks of names, transitions and initial state on the base and the device
// configuration, then tells the two apart by the classes of their states.
TEST(AppFsmConfiguration, TheFourStatesAndTheEightTransitionsInTheirOrder) {
    core::app::ApplicationContext context;
    const std::vector<std::string> table = {
        "InitializeState > IntroState",        "IntroState > LevelsSelectState",   "LevelsSelectState > IntroState",
        "LevelsSelectState > GamePlayState",   "GamePlayState > LevelsSelectState", "GamePlayState > GamePlayState",
        "InitializeState > GamePlayState",     "InitializeState > LevelsSelectState"};
    // The template argument of create picks the configuration class; both are made from the same
    // context.
    auto base = zintaro::game::fsm::AppFsmConfiguration::create<zintaro::game::fsm::AppFsmConfiguration>(context);
    auto device = zintaro::game::fsm::AppFsmConfiguration::create<game::fsm::AndroidAppFsmConfiguration>(context);
    // The casts give both pointers the one base type that the initializer list needs.
    for (const auto* c : {static_cast<core::fsm::IFSMConfiguration*>(base.get()), static_cast<core::fsm::IFSMConfiguration*>(device.get())}) {
        c->validate();
        std::vector<std::string> names;
        for (const auto& s : c->getStates()) names.push_back(s->name());
        EXPECT_EQ(names, (std::vector<std::string>{"InitializeState", "IntroState", "LevelsSelectState", "GamePlayState"}));
        EXPECT_EQ(transitions(*c), table);
        EXPECT_EQ(c->getInitialState()->name(), "InitializeState");
    }
    // The device's states stand under the base names; level select has no device variant.
    const auto& d = device->getStates();
    // The indices follow the name order compared above: 0 initialize, 1 intro, 2 level select, 3
    // game. A state inserted in between shifts these casts.
    EXPECT_TRUE(dynamic_cast<game::fsm::AndroidInitializeState*>(d[0].get()));
    EXPECT_TRUE(dynamic_cast<game::fsm::AndroidIntroState*>(d[1].get()));
    EXPECT_TRUE(dynamic_cast<states::LevelSelectState*>(d[2].get()));
    EXPECT_TRUE(dynamic_cast<game::fsm::AndroidGameState*>(d[3].get()));
    const auto& b = base->getStates();
    // A null cast shows that the base configuration does not create the device's class. Index 2 is
    // left out because there is no device class to rule out there.
    EXPECT_FALSE(dynamic_cast<game::fsm::AndroidInitializeState*>(b[0].get()));
    EXPECT_FALSE(dynamic_cast<game::fsm::AndroidIntroState*>(b[1].get()));
    EXPECT_FALSE(dynamic_cast<game::fsm::AndroidGameState*>(b[3].get()));
}

TEST(AppFsmConfiguration, TheUiLanguageOfThePageConfiguration) {
    // Only the first underscore becomes a hyphen: "de_DE_x" gives "de-DE_x", with the second one
    // kept. A value that already has a hyphen and the empty string come back unchanged.
    const std::pair<std::string, std::string> table[] = {
        {"en_US", "en-US"}, {"fr_FR", "fr-FR"}, {"de_DE_x", "de-DE_x"}, {"it-IT", "it-IT"}, {"", ""}};
    for (const auto& [configured, used] : table)
        EXPECT_EQ(game::fsm::AndroidInitializeState::languageOf(configured), used) << configured;
}

// Compares the whole analytics record of a start, so an additional call or another order fails
// too.
TEST(AppStateMachine, StartEndsInTheTitleAfterTheTitlePageViewTheLoadPageViewAndTheSession) {
    ShellRig rig;
    ASSERT_TRUE(rig.booted());
    EXPECT_EQ(rig.state(), states::IntroState::Name);
    // No hosting page: no referral source.
    EXPECT_EQ(rig.analytics().calls, (std::vector<std::string>{"pageView TitleScreen 0 null",
                                                               "pageView GameLoad 1 {\"Page\":\"GameLoad\"}",
                                                               "beginSession {\"RefSource\":null}"}));
    // The two page views above carry the numbers 0 and 1, the count before each of them, which
    // leaves the counter at 2.
    EXPECT_EQ(DataAccessor::instance().numPageViews(), 2);
    EXPECT_TRUE(rig.isOpen(PanelNames::INTRO_PANEL));
    // The first state set the page configuration's language and registered the package's fonts.
    auto* localization = core::app::Application::context()->getRealization<core::localization::ILocalizationManager>();
    EXPECT_EQ(localization->currentLanguage(), "en-US");
    for (const char* face : {"berlin-sans-demi", "berlin-sans-demi-small", "berlin-sans-demi-white",
                             "berlin-sans-demi-yellow", "level-numbers-white", "level-numbers-yellow"})
        EXPECT_NE(core::ui::components::textfield::QovTextField::getBitmapFont(face), nullptr) << face;
}

// Sends the same pause event at the title, in a level and after leaving the level; it may add an
// impression only the second time.
TEST(AppStateMachine, APauseOfTheHostingPageDuringALevelIsAnImpressionOfTheApp) {
    // A hosting page that speaks the protocol, so the page bridge is the one a page talks to.
    testsupport::FakePageBridge hostPage;
    // The bridge has to speak the protocol before the rig boots the app, or the communication
    // manager would have no answering page when it starts; the inited() check below guards this.
    hostPage.speakProtocol("events=user");
    ShellRig rig(withStandIns());
    ASSERT_TRUE(rig.booted());
    auto* page = core::app::Application::context()->getRealization<core::saldor::ICommunicationManager>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->inited());
    // Reads the record anew on each call. It is never cleared, so the counts below are running
    // totals: 0, then 1, and still 1 at the end.
    const auto impressions = [&] { return rig.analytics().callsStartingWith("adImpression"); };
    // Outside a level no one listens.
    page->dispatchEventWith(core::saldor::CommunicationEvent::ON_ACTION_PAUSE);
    EXPECT_TRUE(impressions().empty());

    rig.request(states::LevelSelectState::Name);
    rig.sceneEvent(GameEvent::LEVEL_SELECTED, platform::data::Value::map({{"level", 0}}));
    // LEVEL_SELECTED does not switch the state by itself. The loading overlay requests the game
    // state later, so frames must run until it has done so, within the limit of 60.
    ASSERT_TRUE(rig.runUntil([&] { return rig.state() == states::GameState::Name; }, 60));
    page->dispatchEventWith(core::saldor::CommunicationEvent::ON_ACTION_PAUSE);
    // The trailing spaces belong to the compared text.
    EXPECT_EQ(impressions(), std::vector<std::string>{"adImpression App  "});
    page->dispatchEventWith(core::saldor::CommunicationEvent::ON_ACTION_RESUME);
    EXPECT_EQ(impressions().size(), 1u) << "a resume reports nothing";
    EXPECT_EQ(rig.state(), states::GameState::Name);

    // Leaving the level stops the listening.
    rig.request(states::LevelSelectState::Name);
    // Fatal, because the last check would prove nothing if the machine were still in the game
    // state.
    ASSERT_EQ(rig.state(), states::LevelSelectState::Name);
    page->dispatchEventWith(core::saldor::CommunicationEvent::ON_ACTION_PAUSE);
    EXPECT_EQ(impressions().size(), 1u);
}

// Pins how the query is read. Where two sources are present the later one in the location is the
// result here: rs over ref, and ref over fb_source. A second question mark also separates
// parameters. A key without "=" does not count, so "rs&ref=b" gives "b", while "rs=" gives an
// empty string, which is distinct from no source at all. A value ends at its next "=", so
// "ref=a=b" gives "a".
TEST(AppStateMachine, ReferralSourceOfAPageLocation) {
    const std::pair<const char*, std::optional<std::string>> table[] = {
        {"https://host/game", std::nullopt},
        {"https://host/game?a=1&b=2", std::nullopt},
        {"https://host/game?ref=news&rs=mail", "mail"},
        {"https://host/game?fb_source=feed&ref=news", "news"},
        {"https://host/game?x=1?fb_source=feed", "feed"},
        {"https://host/game?rs=", ""},
        {"https://host/game?rs&ref=b", "b"},
        {"https://host/game?ref=a=b", "a"},
    };
    for (const auto& [location, source] : table) EXPECT_EQ(zintaro::game::Game::refSourceOf(location), source) << location;
}

// Covers three kinds of request in one run: a declared switch, a request for the current state and
// an undeclared switch. The order matters, as each part starts from the state the one before left.
TEST(AppStateMachine, RequestsSwitchInsideTheirDispatchAndASameStateRequestIsIgnored) {
    ShellRig rig(withStandIns());
    ASSERT_TRUE(rig.booted());
    // A time of 0 has long passed, so lives are full and the choice below is not diverted to the
    // lives popup.
    DataAccessor::instance().playerData()->setTimestampWhenLivesFull(0);
    // The record keeps growing as events arrive, so it is held by reference; a copy would stay
    // empty.
    auto& loading = rig.hear(GameEvent::SHOW_LOADING_AND_CLOSE_LEVEL_SELECT);

    // An event sent right after the request already reaches the new state.
    rig.request(states::LevelSelectState::Name);
    // No frame runs between the request and this event. If the switch waited for the next tick,
    // level select would not be listening yet and the choice would be lost.
    rig.sceneEvent(GameEvent::LEVEL_SELECTED, platform::data::Value::map({{"level", 0}}));
    // The choice has only asked for the loading overlay, and the state stays until the overlay
    // makes its own request.
    EXPECT_EQ(rig.state(), states::LevelSelectState::Name);
    ASSERT_EQ(loading.size(), 1u);
    // The event carries the name of the state to go to once loading is shown.
    EXPECT_EQ(loading[0], platform::data::Value::map({{"gameStateName", "GamePlayState"}}));

    // The state it is in: no exit, no entry, no page view.
    const auto calls = rig.analytics().calls;
    // The record was copied before this request, so the comparison shows anything the request adds
    // to it.
    rig.request(states::LevelSelectState::Name);
    EXPECT_EQ(rig.analytics().calls, calls);

    // An undeclared transition is a programming error.
    rig.request(states::IntroState::Name);
    // The table of transitions has no "IntroState > GamePlayState"; a level is reached from the
    // title through level select. The request throws to its caller and leaves the current state as
    // it was.
    EXPECT_THROW(rig.request(states::GameState::Name), core::fsm::WrongStateError);
    EXPECT_EQ(rig.state(), states::IntroState::Name);
}

// Boots a new app for each row, brings it to the row's state, presses and releases one key, and
// counts both the UI events and the runs of the system's default.
TEST(AppStateMachine, BackIsTheUiEventOutsideTheTitleAndTheSystemsAtTheTitle) {
    // One row: the state to be in, the key, the Back events expected on the UI topic, and how
    // often the system's default action should run. Back gives one or the other, never both; the
    // other keys give neither.
    struct Case {
        const char* state;
        uint32_t key;
        size_t events;
        int systemDefaults;
    } cases[] = {
        {states::IntroState::Name, platform::runtime::KEY_BACK, 0, 1},
        {states::LevelSelectState::Name, platform::runtime::KEY_BACK, 1, 0},
        {states::GameState::Name, platform::runtime::KEY_BACK, 1, 0},
        {states::LevelSelectState::Name, 'A', 0, 0},
        {states::LevelSelectState::Name, platform::runtime::KEY_ESCAPE, 0, 0},
    };
    for (const Case& c : cases) {
        ShellRig rig(withStandIns());
        ASSERT_TRUE(rig.booted());
        // Both states beyond the title go through level select first, since the title has no
        // direct transition into a level.
        if (std::string(c.state) != states::IntroState::Name) rig.request(states::LevelSelectState::Name);
        if (std::string(c.state) == states::GameState::Name) {
            // A level is chosen: the screen's loading overlay asks for the game state.
            rig.sceneEvent(GameEvent::LEVEL_SELECTED, platform::data::Value::map({{"level", 0}}));
            rig.runUntil([&] { return rig.state() == states::GameState::Name; }, 60);
        }
        // Also catches a timeout above, where the result of runUntil is not looked at.
        ASSERT_EQ(rig.state(), c.state);
        int defaults = 0;
        // Replaces the default action with a counter once the state is reached, so the count
        // covers this key alone.
        rig.boot().stage().setBackKeyDefault([&defaults] { ++defaults; });
        // Listens for the same event name with the UI topic and without any topic. The second
        // record must stay empty, which shows that the event is sent to the topic alone.
        auto& back = rig.hear(EventBusConstants::UI_EVENT_BACK_BUTTON_PRESSED, EventBusConstants::TOPIC_UI);
        auto& untopiced = rig.hear(EventBusConstants::UI_EVENT_BACK_BUTTON_PRESSED);
        // A full key stroke is sent, yet one event is expected: press and release together count
        // as a single Back.
        rig.boot().stage().onKey(true, c.key);
        rig.boot().stage().onKey(false, c.key);
        EXPECT_EQ(back.size(), c.events) << c.state << " key " << c.key;
        EXPECT_TRUE(untopiced.empty());
        EXPECT_EQ(defaults, c.systemDefaults) << c.state << " key " << c.key;
    }
}

// Follows the playing position of one channel and the game tick side by side: in the background
// the first must stand still while the second moves on.
TEST(AppStateMachine, TheBackgroundPausesOnlyTheSoundsAndTheTicksGoOn) {
    ShellRig rig;
    ASSERT_TRUE(rig.booted());
    auto* sounds = core::app::Application::context()->getRealization<core::sounds::ISoundManager>();
    ASSERT_NE(sounds, nullptr);
    // Stops music that may already be playing from the start, so that the position read below
    // belongs to the channel started here.
    sounds->stopSound("BackgroundMusic");
    auto channel = sounds->playSound("BackgroundMusic");
    ASSERT_NE(channel, nullptr);
    // Lets the sound advance first. With a position still at 0, an unchanged position later would
    // not tell a paused sound from one that never ran.
    rig.run(500);
    const double before = channel->position();
    EXPECT_GT(before, 0);

    rig.boot().stage().onDeactivate();
    const double tick = rig.boot().application().nextGameTick();
    rig.run(1000);
    EXPECT_EQ(channel->position(), before) << "paused while in the background";
    // 1000 ms of running must move the next tick by at least 990, which leaves 10 ms for where the
    // ticks fall.
    EXPECT_GE(rig.boot().application().nextGameTick(), tick + 990) << "the loop keeps ticking";
    EXPECT_FALSE(rig.game().isPaused());

    rig.boot().stage().onActivate();
    rig.run(500);
    // The same channel goes on from where it stood, so coming back to the front needs no new
    // playSound.
    EXPECT_GT(channel->position(), before);
}

// Chooses a level first without a life and then with lives restored. The first choice must not use
// up the listening, or the second would go nowhere.
TEST(LevelSelectState, NoLifeOpensTheLivesPopupAndKeepsListeningALifeLeadsOnOnce) {
    ShellRig rig(withStandIns());
    ASSERT_TRUE(rig.booted());
    auto& loading = rig.hear(GameEvent::SHOW_LOADING_AND_CLOSE_LEVEL_SELECT);
    rig.request(states::LevelSelectState::Name);
    // The grid has recorded the highest unlocked level; lives count from index 11 on.
    auto* player = DataAccessor::instance().playerData();
    // The chosen level has index 3, below the point where lives begin to count, so it is the
    // progress of 11 that makes lives matter here.
    player->setHighestLevelCompleted(11);
    const double now = double(platform::runtime::wallClock().nowEpochMs());
    // Lives are derived from the time at which they will be full: five regain intervals ahead
    // means five lives are missing, which leaves 0. The assertion below confirms it before the
    // choice is made.
    player->setTimestampWhenLivesFull(now + 5 * zintaro::gameplay::board::utils::GameProperties::TIME_BETWEEN_REGAIN_LIVES);
    ASSERT_EQ(player->getNumLivesLeft(), 0);
    // Drops what was logged during the start and the entry, so the exact comparison below sees the
    // effect of the choice alone.
    StandInPanel::log().clear();

    rig.sceneEvent(GameEvent::LEVEL_SELECTED, platform::data::Value::map({{"level", 3}}));
    EXPECT_EQ(StandInPanel::log(), (std::vector<std::string>{"open GetLivesPopup"}));
    EXPECT_TRUE(loading.empty());
    EXPECT_EQ(rig.state(), states::LevelSelectState::Name);

    player->setTimestampWhenLivesFull(0);
    // Some score is added beforehand, so that the 0 checked at the end shows that choosing a level
    // resets the aggregator.
    DataAccessor::instance().scoreAggregator().addPartyBombScore(3);
    rig.sceneEvent(GameEvent::LEVEL_SELECTED, platform::data::Value::map({{"level", 3}}));
    // Sent with no frame in between. The first choice holds: level 3 stays current, not 4, and a
    // single loading event goes out.
    rig.sceneEvent(GameEvent::LEVEL_SELECTED, platform::data::Value::map({{"level", 4}}));
    EXPECT_EQ(loading.size(), 1u) << "a second choice before the game state is ignored";
    EXPECT_EQ(DataAccessor::instance().currentLevel(), 3);
    EXPECT_EQ(DataAccessor::instance().scoreAggregator().score(), 0);
}

// Sends choices that name no level, expects a log line and no loading event for each, and finishes
// with a valid one.
TEST(LevelSelectState, AChoiceOutsideTheCatalogueIsIgnoredWithALogLine) {
    ShellRig rig(withStandIns());
    ASSERT_TRUE(rig.booted());
    const size_t levels = DataAccessor::instance().levelSystem()->levels().size();
    // The valid choice at the end uses the last index, levels - 1, which needs at least one level.
    ASSERT_GT(levels, 0u);
    auto& loading = rig.hear(GameEvent::SHOW_LOADING_AND_CLOSE_LEVEL_SELECT);
    rig.request(states::LevelSelectState::Name);
    // The count itself is one past the last index; the others are a negative index, a fraction, a
    // number given as text, and an event without any data.
    const platform::data::Value bad[] = {platform::data::Value::map({{"level", int(levels)}}),
                                         platform::data::Value::map({{"level", -1}}),
                                         platform::data::Value::map({{"level", 1.5}}),
                                         platform::data::Value::map({{"level", "2"}}), platform::data::Value()};
    for (const auto& data : bad) {
        // A new capture per value, opened before the event, so a line logged for an earlier value
        // cannot satisfy this one.
        platform::log::Capture log;
        rig.sceneEvent(GameEvent::LEVEL_SELECTED, data);
        EXPECT_TRUE(loading.empty()) << data.dump();
        EXPECT_TRUE(log.contains("does not hold")) << data.dump();
    }
    rig.sceneEvent(GameEvent::LEVEL_SELECTED, platform::data::Value::map({{"level", int(levels) - 1}}));
    EXPECT_EQ(loading.size(), 1u) << "the state still listens after a bad choice";
}

// The completion event is sent twice, but the popup may open for the first one only. A stored mark
// records that the levels were completed.
TEST(LevelSelectState, TheEndOfTheRegularLevelsShowsTheGameCompletedPopupOnce) {
    ShellRig rig(withStandIns());
    ASSERT_TRUE(rig.booted());
    rig.request(states::LevelSelectState::Name);
    StandInPanel::log().clear();
    rig.sceneEvent(GameEvent::REGULAR_LEVELS_COMPLETED);
    rig.sceneEvent(GameEvent::REGULAR_LEVELS_COMPLETED);
    EXPECT_EQ(StandInPanel::log(), (std::vector<std::string>{"open GameCompletedPopup"}));
    auto* storage = core::app::Application::context()->getRealization<core::storage::IStorageManager>();
    // The mark is the text "true", not a boolean, so code that reads it has to compare text.
    EXPECT_EQ(storage->loadData("regularLevelsCompleted"), platform::data::Value("true"));
}

// Opens the popups, leaves the state and compares the logged closings, for level select and then
// for the game state. Changing the order in which an exit closes its panels fails here.
TEST(LevelSelectState, ExitsCloseTheirPanelsInOrder) {
    ShellRig rig(withStandIns({PanelNames::LEVELS_PANEL}));
    ASSERT_TRUE(rig.booted());
    // This is the order in which the exits close the panels; the expected log is built from it.
    const std::vector<std::string> eight = {PanelNames::LEVELS_PANEL,         PanelNames::GET_COINS_POPUP,
                                            PanelNames::GET_LIVES_POPUP,      PanelNames::GAME_COMPLETED_PANEL,
                                            PanelNames::GAMEEND_PANEL,        PanelNames::GOAL_PANEL,
                                            PanelNames::EXPLAIN_GIFT_ICON_POPUP, PanelNames::BUY_RESULT_POPUP};
    // Clears the log after opening, so that it holds only what the following state switch causes.
    const auto openAll = [&](const std::vector<std::string>& names) {
        for (const auto& n : names) rig.panels().open(n);
        StandInPanel::log().clear();
    };
    std::vector<std::string> closes;
    for (const auto& n : eight) closes.push_back("close " + n);

    rig.request(states::LevelSelectState::Name);
    openAll(eight);
    // The switch runs level select's exit inside the call, so the log can be read at once. The
    // comparison is exact: no ninth closing may appear.
    rig.request(states::IntroState::Name);
    EXPECT_EQ(StandInPanel::log(), closes) << "level select's exit";

    rig.request(states::LevelSelectState::Name);
    // Requests the game state directly, which the transition table allows from level select, so no
    // level choice or loading overlay is needed.
    rig.request(states::GameState::Name);
    std::vector<std::string> nine = eight;
    nine.push_back(PanelNames::DEFAULT_MESSAGE);
    openAll(nine);
    // The game state closes the same eight in the same order and then the default message as the
    // ninth.
    closes.push_back("close DefaultMessage");
    rig.request(states::LevelSelectState::Name);
    std::vector<std::string> log = StandInPanel::log();
    // Cuts the log to the nine expected closings, because entering level select may log more after
    // the exit. With min, a shorter log keeps its length and fails the comparison.
    log.resize(std::min(log.size(), closes.size()));
    EXPECT_EQ(log, closes) << "the game state's exit";
}

// Works out the expected order with the same shuffle and the same draws as the state's entry, then
// compares it with what the entry left in the level's colour data.
TEST(LevelSelectState, EachEntryDrawsANewColourOrderForTheCurrentLevel) {
    ShellRig rig;
    ASSERT_TRUE(rig.booted());
    rig.useCatalogue(30);  // levels without a fixed colour mapping
    // Has to come before the next line, which takes a reference to the current level's colours;
    // the reference would not follow a later change of level.
    DataAccessor::instance().setCurrentLevel(2);
    auto& colours = DataAccessor::instance().getCurrentLevelInfo()->params->colorsData();
    const auto order = [&] {
        std::vector<int> o;
        for (int slot = 0; slot < 5; ++slot) o.push_back(colours.getColor(slot));
        return o;
    };
    // Each value is returned for all draws of one entry, so the three entries shuffle with the
    // lowest draw, one near the top and one in the middle.
    for (double draw : {0.0, 0.99, 0.45}) {
        testsupport::ScriptedRandom rules({}, draw);
        testsupport::RulesRandomScope scope(rules);
        // Starts from the order the level has now, not from a fixed one: an entry shuffles what
        // the entry before it left, so the expected orders build on each other.
        std::vector<int> expected = order();
        zintaro::utils::GameUtility::shuffleIntVector(expected, [draw] { return draw; });
        rig.request(states::LevelSelectState::Name);
        EXPECT_EQ(order(), expected) << "draws of " << draw;
        // Back to the title, because a request for level select while already in it would be
        // ignored and would shuffle nothing.
        rig.request(states::IntroState::Name);
    }
}

// Checks at the title, in level select, in a level, after leaving it and in a second level whether
// game ticks arrive on the bus, and whether the game state holds a gameplay object.
TEST(GameState, EachEntryMakesANewLevelThatTicksReachOnlyWhileItIsPlayed) {
    ShellRig rig(withStandIns());
    ASSERT_TRUE(rig.booted());
    auto& game = rig.game();
    auto* gameState = dynamic_cast<states::GameState*>(rig.fsm().getStateByName(states::GameState::Name));
    ASSERT_NE(gameState, nullptr);
    // Puts a fresh 99 ms timer on the scene bus and drives the game by hand with five steps of 33
    // ms. Three steps make 99 and the five make 165, so the timer fires if ticks are passed on to
    // the bus, and stays silent otherwise.
    const auto ticksReachALevel = [&] {
        bool fired = false;
        zintaro::gameplay::board::base::DelayTimer timer(&rig.bus(), 99, [&fired] { fired = true; });
        for (int i = 0; i < 5; ++i) {
            game.updateLogic(33);
            game.render(1);
        }
        return fired;
    };
    EXPECT_FALSE(ticksReachALevel()) << "at the title";
    rig.request(states::LevelSelectState::Name);
    EXPECT_FALSE(ticksReachALevel()) << "at level select";
    EXPECT_EQ(gameState->gameplay(), nullptr);

    // A stale meter count of the level chosen next: the level starts fresh all the same.
    auto& levels = DataAccessor::instance().levelSystem()->levels();
    // A reference into the level's own data, so the check after the start reads the live counts
    // and not the sevens written here.
    auto& counts = levels[1].params->powerupData().numTilesOfColorIDCleared();
    for (auto& n : counts) n = 7;
    DataAccessor::instance().playerData()->setTimestampWhenLivesFull(0);
    levels[1].isPlayableLevel = true;
    rig.sceneEvent(GameEvent::LEVEL_SELECTED, platform::data::Value::map({{"level", 1}}));
    ASSERT_TRUE(rig.runUntil([&] { return rig.state() == states::GameState::Name; }, 60));
    auto* first = gameState->gameplay();
    ASSERT_NE(first, nullptr);
    // Reads through the reference taken before the level was chosen: the 7 in each entry must have
    // become 0.
    for (int n : counts) EXPECT_EQ(n, 0) << "the chosen level's meters start empty";
    EXPECT_TRUE(ticksReachALevel()) << "while the level is played";

    rig.request(states::LevelSelectState::Name);
    // The gameplay object goes with the exit, so the pointer held in first must not be used from
    // here on.
    EXPECT_EQ(gameState->gameplay(), nullptr);
    EXPECT_FALSE(ticksReachALevel()) << "after the level was left";
    rig.frames(2);
    rig.sceneEvent(GameEvent::LEVEL_SELECTED, platform::data::Value::map({{"level", 0}}));
    ASSERT_TRUE(rig.runUntil([&] { return rig.state() == states::GameState::Name; }, 60));
    ASSERT_NE(gameState->gameplay(), nullptr);
    EXPECT_TRUE(ticksReachALevel());
}
