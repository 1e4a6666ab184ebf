#include <gtest/gtest.h>

#include "core/eventbus/EventBusProxy.h"
#include "core/gameservice/FakeManager.h"
#include "core/gameservice/GoogleGamesManager.h"
#include "core/social/GameServiceManager.h"
#include "gameservice/events/GameServiceEvent.h"
#include "platform/log/Log.h"
#include "platform/native/PlayGames.h"
#include "platform/runtime/Settings.h"
#include "support/StandinRig.h"

using core::social::GameServiceManager;
using gameservice::events::GameServiceEvent;
using platform::data::Value;

namespace {

// A provider that records the calls the manager makes.
struct Recorder : gameservice::IGameServicesProvider {
    // One line per call, in order, made of the method name and its arguments. The expected texts
    // in the tests must match this format exactly.
    std::vector<std::string> calls;
    void initialize(const Value&) override {}
    void dispose() override {}
    void authenticate(bool flag) override { calls.push_back(std::string("authenticate ") + (flag ? "true" : "false")); }
    // Reports a signed-in player, so the recorded calls do not hinge on the sign-in state.
    bool isAuthenticated() override { return true; }
    bool showAuth() override { return true; }
    void signOut() override { calls.push_back("signOut"); }
    bool submitScore(int32_t, const std::string&) override { return true; }
    bool loadScoreData(const std::string&, std::string_view) override { return true; }
    bool showLeaderboard(const std::string& id, std::string_view span) override {
        // The span is copied into a string first, because a string_view cannot be appended with +
        // here.
        calls.push_back("showLeaderboard " + id + " " + std::string(span));
        return true;
    }
    bool loadLeaderboardData() override { return true; }
    bool loadPlayersData(const std::vector<std::string>*) override { return true; }
    std::optional<std::string> getPlayerId() override { return std::nullopt; }
    bool loadMyPhoto() override { return true; }
    bool showAchievements() override {
        calls.push_back("showAchievements");
        return true;
    }
    bool reportAchievement(const std::string& id, double percent) override {
        // to_string writes a double with six decimals, so a percent of 1 is recorded as
        // "1.000000".
        calls.push_back("reportAchievement " + id + " " + std::to_string(percent));
        // The report is answered as refused. As the table expects exactly one call, this also
        // shows that the manager does not try again.
        return false;
    }
    bool reportAchievementProgress(const std::string& id, int32_t steps) override {
        calls.push_back("reportAchievementProgress " + id + " " + std::to_string(steps));
        return false;
    }
    bool loadAchievementData() override { return true; }
    bool loadAchievementProgress() override { return true; }
    bool resetAchievements() override { return true; }
    bool revealAchievement(const std::string&) override { return true; }
    bool showChallenges() override { return true; }
    bool loadFriends() override { return true; }
    bool inviteFriends(const std::vector<std::string>&) override { return true; }
    std::shared_ptr<gameservice::achievements::AchievementData> getAchievementByID(const std::string&) override { return nullptr; }
    std::shared_ptr<gameservice::leaderboards::ScoreData> getScoreByPlayerID(const std::string&) override { return nullptr; }
    std::shared_ptr<gameservice::leaderboards::LeaderboardData> getLeaderboardByID(const std::string&) override { return nullptr; }
};

// Wires a manager to a bus and a recording provider. The manager is declared after both, so it is
// destroyed before them and the pointers it was given outlive it. The listeners capture this, so a
// rig must stay where it was built and not be copied.
struct ManagerRig {
    // The cast gives the null pool manager its pointer type; the bus works here without a pool.
    core::eventbus::EventBusProxy bus{static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr};
    Recorder provider;
    GameServiceManager manager;
    std::vector<std::string> raised;
    ManagerRig() {
        // The listeners are added before the manager is initialized, so an event raised during
        // initialize would be recorded too.
        for (auto type : {"gameServicesLoggedIn", "gameServicesLoggedOut"}) {
            bus.addSceneEventListener(type, [this, type](platform::events::Event& e) {
                // Data is appended only when the event carries some. An expected entry that is the
                // bare type therefore also checks that no data was sent.
                raised.push_back(std::string(type) + (e.data().isNull() ? "" : " " + e.data().dump()));
            }, "topic_game_services");
        }
        manager.initialize(&bus, &provider);
    }
};

}  // namespace

// Each of the ten subscriptions on its own topic, on no topic and on another.
TEST(GameServiceManager, TenSubscriptionsEachOnItsTopic) {
    struct Row {
        const char* type;
        const char* topic;
        std::string call;  // empty: no provider call
    };
    // The expected calls are built from the manager's current ids, not from copies of them, so the
    // table still holds when an id is configured differently. The row with the empty call covers
    // an event that must leave the provider alone even on its own topic.
    const Row rows[] = {
        {"uiEventLoginToGameService", "TOPIC_UI", "authenticate false"},
        {"uiEventLogoutFromGameService", "TOPIC_UI", "signOut"},
        {"uiEventShowGameserviceAchievements", "TOPIC_UI", "showAchievements"},
        {"uiEventShowGameserviceLeaderboard", "TOPIC_UI", "showLeaderboard " + GameServiceManager::leaderboardId() + " alltime"},
        {"gameServicesLbSendStars", "topic_game_services", ""},
        {"achEventTileWasDestroyed", "topic_achievements", "reportAchievementProgress " + GameServiceManager::ACH_ID_TILE_HERO + " 1"},
        {"achEventPowerupWasApplied", "topic_achievements", "reportAchievementProgress " + GameServiceManager::ACH_ID_POWER_MASTER + " 1"},
        {"achEventLastLevelCompleted", "topic_achievements", "reportAchievement " + GameServiceManager::ACH_ID_MASTER_OF_ZR + " 1.000000"},
        {"achEventChainWasBroken", "topic_achievements", "reportAchievementProgress " + GameServiceManager::ACH_ID_FREE + " 1"},
        {"achEventBaddieTileWasDestroyed", "topic_achievements",
         "reportAchievementProgress " + GameServiceManager::ACH_ID_MASK_COLLECTOR + " 1"},
    };
    for (const Row& r : rows) {
        for (const char* topic : {r.topic, "", "TOPIC_OTHER"}) {
            // A new rig for each topic starts with an empty call list, so a call can only come
            // from the one event dispatched below.
            ManagerRig m;
            // The payload is there to be disregarded: the expected calls depend on the event type
            // alone.
            m.bus.dispatchSceneEventWith(r.type, Value::map({{"ignored", 1}}), topic);
            // One side is made a string because comparing two char pointers would compare
            // addresses and not text.
            const bool ownTopic = std::string(topic) == r.topic;
            std::vector<std::string> expected;
            if (ownTopic && !r.call.empty()) expected.push_back(r.call);
            EXPECT_EQ(m.provider.calls, expected) << r.type << " on '" << topic << "'";
        }
    }
}

// Four provider results give three scene events. A repeated success is passed on again and not
// filtered out, while the failure and the sign-out together give a single logged-out event.
TEST(GameServiceManager, SignInResultsBecomeSceneEvents) {
    ManagerRig m;
    for (auto type : {GameServiceEvent::AUTH_SUCCEEDED, GameServiceEvent::AUTH_SUCCEEDED, GameServiceEvent::AUTH_FAILED,
                      GameServiceEvent::AUTH_SIGNED_OUT}) {
        GameServiceEvent e(type);
        m.provider.dispatchEvent(e);
    }
    EXPECT_EQ(m.raised, (std::vector<std::string>{"gameServicesLoggedIn", "gameServicesLoggedIn", "gameServicesLoggedOut"}));
    // destroy has to cut both directions. The tile event that follows would otherwise reach the
    // provider, and the repeated success would add a fourth scene event.
    m.manager.destroy();
    m.bus.dispatchSceneEventWith("achEventTileWasDestroyed", {}, "topic_achievements");
    GameServiceEvent again(GameServiceEvent::AUTH_SUCCEEDED);
    m.provider.dispatchEvent(again);
    // The list has been empty since the start, so this also shows that the sign-in results caused
    // no provider calls of their own.
    EXPECT_TRUE(m.provider.calls.empty());
    EXPECT_EQ(m.raised.size(), 3u) << "nothing after destroy";
}

TEST(GameServiceManager, OverPlayGamesSignedOutEveryStepIsRefusedAndLogged) {
    testsupport::StandinRig rig(false);
    core::eventbus::EventBusProxy bus{static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr};
    core::gameservice::GoogleGamesManager provider;
    provider.initialize(Value());
    GameServiceManager manager;
    manager.initialize(&bus, &provider);
    // The capture starts after the set-up, so the count covers only the steps sent below.
    platform::log::Capture log;
    // Three tile steps and one power-up step give four log lines: each refusal is logged, repeated
    // ones too.
    for (int i = 0; i < 3; ++i) bus.dispatchSceneEventWith("achEventTileWasDestroyed", {}, "topic_achievements");
    bus.dispatchSceneEventWith("achEventPowerupWasApplied", {}, "topic_achievements");
    EXPECT_EQ(log.count("not logged in!"), 4u);
    EXPECT_FALSE(manager.isAuthenticated());
    std::vector<std::string> raised;
    // The listener goes in before the login request, so the result cannot be missed.
    bus.addSceneEventListener("gameServicesLoggedIn", [&](platform::events::Event& e) { raised.push_back(e.type()); },
                              "topic_game_services");
    bus.dispatchSceneEventWith("uiEventLoginToGameService", {}, "TOPIC_UI");
    // The sign-in finishes only once the rig has settled; the checks after it rely on that.
    rig.settle();
    EXPECT_EQ(raised, std::vector<std::string>{"gameServicesLoggedIn"});
    EXPECT_TRUE(manager.isAuthenticated());
    bus.dispatchSceneEventWith("achEventTileWasDestroyed", {}, "topic_achievements");
    rig.settle();
    // Only the step sent after signing in counts. Had the three refused tile steps been stored and
    // replayed, this would read 4.
    EXPECT_EQ(rig.hub().playGames().achievement(GameServiceManager::ACH_ID_TILE_HERO)["currentSteps"].asInt(), 1);
    // The manager lets go while the bus and the provider it points to are still alive.
    manager.destroy();
}

TEST(GameServiceManager, TheIdsAreSettings) {
    // The id is static, so its old value is saved here for the other tests that read it.
    const std::string before = GameServiceManager::ACH_ID_FREE;
    platform::runtime::Settings settings;
    settings.set(GameServiceManager::SETTING_ACH_FREE, "CgkIaaaaaaaaEAIQCQ");
    settings.set(GameServiceManager::SETTING_ACH_TILE_HERO, "");
    // The current id is read before configure, so the check compares with the real earlier value
    // and not with a literal.
    const std::string hero = GameServiceManager::ACH_ID_TILE_HERO;
    GameServiceManager::configure(settings);
    EXPECT_EQ(GameServiceManager::ACH_ID_FREE, "CgkIaaaaaaaaEAIQCQ");
    EXPECT_EQ(GameServiceManager::ACH_ID_TILE_HERO, hero) << "an empty setting keeps the id";
    // The EXPECT checks above do not end the test when they fail, so the id is restored in that
    // case as well. The tile id needs no restoring, as the empty setting left it unchanged.
    GameServiceManager::ACH_ID_FREE = before;
}
