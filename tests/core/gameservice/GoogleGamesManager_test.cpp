#include <gtest/gtest.h>

#include <cmath>

#include "core/gameservice/GoogleGamesManager.h"
#include "gameservice/events/GameServiceEvent.h"
#include "platform/log/Log.h"
#include "platform/native/PlayGames.h"
#include "support/StandinRig.h"

using core::gameservice::GoogleGamesManager;
using gameservice::events::GameServiceEvent;
using platform::data::Value;
using platform::native::PlayGames;
using testsupport::StandinRig;

namespace {

struct GamesRig {
    StandinRig rig{false};
    GoogleGamesManager manager;
    std::vector<std::string> heard;
    GamesRig(bool supported = true, bool signedIn = true) {
        // Has to be scripted before the manager is initialized, so that the manager starts up with
        // Play Games already reported as unsupported.
        if (!supported) rig.hub().script().set("playgames", "supported", "fail");
        manager.initialize(Value());
        if (supported && signedIn) {
            rig.hub().playGames().signIn();
            // Lets the sign-in complete before the constructor returns; the calls recorded on the
            // way are then wiped, so a test sees only what it causes itself.
            rig.settle();
        }
        rig.hub().clearCalls();
    }
    void listen(std::string_view type) {
        manager.addEventListener(type, [this](platform::events::Event& e) {
            auto& g = static_cast<GameServiceEvent&>(e);
            // Packs type, data and message into one string, for example "auth_signed_out null
            // 'Signed out'", so that the expected event can be written as a single literal.
            heard.push_back(e.type() + " " + e.data().dump() + " '" + g.message() + "'");
        });
    }
    // Loads these achievements into the provider's list.
    void load(const Value& achievements) {
        // Feeds the list in as a platform result, with no load request first, so tests can choose
        // its contents freely.
        rig.hub().playGames().dispatchEventWith(PlayGames::ACHIEVEMENTS_LOADED, false,
                                                Value::map({{"achievements", achievements}}));
    }
};

// Builds a payload in the platform's own shape, with steps and state as the parts worth varying. A
// total of 0 is a meaningful input: the manager counts it as 100.
Value achievement(const char* id, int current, int total, int state = PlayGames::STATE_REVEALED) {
    return Value::map({{"name", std::string("name ") + id},
                       {"achievementId", id},
                       {"description", "d"},
                       {"lastUpdated", 5},
                       {"state", state},
                       {"type", 1},
                       {"currentSteps", current},
                       {"totalSteps", total}});
}

}  // namespace

// Each guarded operation with Play Games there and the player signed in, signed
// out, or no Play Games at all.
TEST(GoogleGamesManager, SignInGuardMatrix) {
    // The extension call is the exact recorded text, or null when the operation answers without
    // calling the platform.
    struct Op {
        const char* name;
        std::function<bool(GoogleGamesManager&)> call;
        const char* extensionCall;
    };
    // The expected texts also pin the translation of arguments: submitScore takes the score first
    // but passes the board id first, and the span "week" reaches the platform as 1.
    const std::vector<Op> ops = {
        {"submitScore", [](auto& m) { return m.submitScore(500, "lb"); }, "playgames.submitScore lb 500"},
        {"loadScoreData", [](auto& m) { return m.loadScoreData("lb", "week"); }, "playgames.loadScores lb 1"},
        {"showLeaderboard", [](auto& m) { return m.showLeaderboard("lb", "today"); }, "playgames.showLeaderboard lb"},
        {"loadLeaderboardData", [](auto& m) { return m.loadLeaderboardData(); }, "playgames.loadLeaderboards"},
        {"getPlayerId", [](auto& m) { return m.getPlayerId().has_value(); }, nullptr},
        {"showAchievements", [](auto& m) { return m.showAchievements(); }, "playgames.showAchievements"},
        {"reportAchievementProgress", [](auto& m) { return m.reportAchievementProgress("a", 2); },
         "playgames.incrementAchievement a 2"},
        {"loadAchievementData", [](auto& m) { return m.loadAchievementData(); }, "playgames.loadAchievements"},
        {"revealAchievement", [](auto& m) { return m.revealAchievement("a"); }, "playgames.revealAchievement a"},
        {"isAuthenticated", [](auto& m) { return m.isAuthenticated(); }, nullptr},
    };
    struct State {
        const char* name;
        bool supported, signedIn;
    };
    for (const State& st : {State{"signed in", true, true}, State{"signed out", true, false}, State{"no Play Games", false, false}}) {
        for (const Op& op : ops) {
            GamesRig r(st.supported, st.signedIn);
            // Created after the rig, so messages logged during setup can't disturb the count. A
            // refused operation must log its refusal exactly once, and an accepted one not at all.
            platform::log::Capture log;
            const bool accepted = op.call(r.manager);
            const bool passes = st.supported && st.signedIn;
            EXPECT_EQ(accepted, passes) << st.name << "/" << op.name;
            EXPECT_EQ(log.count("not logged in!"), passes ? 0u : 1u) << st.name << "/" << op.name;
            const auto& calls = r.rig.hub().calls();
            // The null test has to come first, because searching the recorded strings for a null
            // pointer would be invalid.
            const bool reached = op.extensionCall &&
                                 std::find(calls.begin(), calls.end(), op.extensionCall) != calls.end();
            if (op.extensionCall) EXPECT_EQ(reached, passes) << st.name << "/" << op.name;
        }
        // Sign-in and sign-out need Play Games only.
        GamesRig r(st.supported, st.signedIn);
        platform::log::Capture log;
        r.manager.authenticate();
        r.manager.signOut();
        EXPECT_EQ(log.contains("Showing auth ui..."), st.supported) << st.name;
        // One call for authenticate and one for signOut, whether or not a player is signed in;
        // without Play Games neither reaches the platform.
        EXPECT_EQ(r.rig.hub().calls().size(), st.supported ? 2u : 0u) << st.name;
        // These operations have no counterpart here and return false in all three situations, even
        // when signed in.
        for (bool (GoogleGamesManager::*unsupportedOp)() : {&GoogleGamesManager::showAuth, &GoogleGamesManager::loadMyPhoto,
                                    &GoogleGamesManager::loadAchievementProgress, &GoogleGamesManager::resetAchievements,
                                    &GoogleGamesManager::showChallenges, &GoogleGamesManager::loadFriends})
            EXPECT_FALSE((r.manager.*unsupportedOp)());
    }
}

// reportAchievement takes a fraction from 0 to 1, while the platform wants a number of steps to
// add. The method therefore needs the loaded record: half of 10 is step 5, and with 3 already done
// it sends 2. A quarter of 10 is 2.5, which rounds to 3.
TEST(GoogleGamesManager, ReportAchievementMath) {
    struct Case {
        const char* name;
        double percent;
        int current, total;
        // Without a loaded list the total is unknown, so a partial report is refused. A complete
        // one becomes an unlock, which needs neither the list nor a signed-in player, only Play
        // Games.
        bool loaded, signedIn, supported;
        bool result;
        const char* call;  // the extension call, or none
    };
    const Case cases[] = {
        {"half of ten from three", 0.5, 3, 10, true, true, true, true, "playgames.incrementAchievement a 2"},
        {"a quarter of ten rounds 2.5 up", 0.25, 0, 10, true, true, true, true, "playgames.incrementAchievement a 3"},
        {"before any load", 0.5, 0, 10, false, true, true, false, nullptr},
        {"complete, signed out", 1, 0, 10, false, false, true, true, "playgames.unlockAchievement a"},
        {"complete without Play Games", 1, 0, 10, false, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        GamesRig r(c.supported, c.signedIn);
        if (c.loaded) r.load(Value::list({achievement("a", c.current, c.total)}));
        // Drops anything recorded while loading, so the empty-calls check below speaks for the
        // report alone.
        r.rig.hub().clearCalls();
        EXPECT_EQ(r.manager.reportAchievement("a", c.percent), c.result) << c.name;
        const auto& calls = r.rig.hub().calls();
        if (c.call) {
            EXPECT_NE(std::find(calls.begin(), calls.end(), c.call), calls.end()) << c.name;
        } else {
            // A refused report must make no platform call of any kind, not just avoid the expected
            // one.
            EXPECT_TRUE(calls.empty()) << c.name;
        }
    }
    // The platform confirms the pending percent.
    GamesRig r;
    r.load(Value::list({achievement("a", 3, 10)}));
    r.manager.reportAchievement("a", 0.5);
    // Delivers the confirmation, and with it the requested 0.5 lands in the record as 50 percent
    // and 5 of 10 steps.
    r.rig.settle();
    auto a = r.manager.getAchievementByID("a");
    EXPECT_EQ(a->percent(), 50);
    EXPECT_EQ(a->currentSteps(), 5);
    // A confirmed step report with nothing pending keeps the progress.
    r.manager.reportAchievementProgress("a", 1);
    r.rig.settle();
    EXPECT_EQ(a->percent(), 50);
    // Still 5 and not 6: the single step just reported is not added to the local record.
    EXPECT_EQ(a->currentSteps(), 5);
}

// Maps 19 platform results onto 17 manager events, since unlocking and incrementing share one
// success event and one failure event.
TEST(GoogleGamesManager, TheNineteenResultsBecomeTheirEvents) {
    struct Row {
        std::string_view extension;
        Value data;
        const char* heard;
        // Null means that the row makes no claim about the log, not that nothing may be logged.
        const char* logged;
    };
    const Value id = Value::map({{"achievementId", "a"}});
    // The data keys are renamed on the way: reason becomes errorID, achievementId becomes
    // achievementID and leaderboardId becomes leaderBoardID. The player id in the first row comes
    // from the platform, as that payload is null. In the loaded rows a single record shows as one
    // null in the dumped text, so they check the number of entries and not their content.
    const std::vector<Row> rows = {
        {PlayGames::SIGN_IN_SUCCEEDED, Value(), R"(auth_succeeded {"playerID":"desktop-player"} 'Auth succeeded!')",
         "Auth player:Desktop Player=desktop-player"},
        {PlayGames::SIGN_IN_FAILED, Value::map({{"reason", "r"}}), "auth_failed null 'Auth failed!r'", "Auth failed:r"},
        {PlayGames::SIGNED_OUT, Value(), "auth_signed_out null 'Signed out'", "Sign out"},
        {PlayGames::SCORE_SUBMITTED, Value::map({{"score", 5}, {"leaderboardId", "lb"}}),
         R"(score_report_succeeded {"score":5,"leaderBoardID":"lb"} '')", nullptr},
        {PlayGames::SCORE_SUBMIT_FAILED, Value::map({{"score", 5}, {"leaderboardId", "lb"}, {"reason", "r"}}),
         R"(score_report_failed {"score":5,"errorID":"r","leaderBoardID":"lb"} '')", nullptr},
        {PlayGames::ACHIEVEMENT_UNLOCKED, id, R"(achievement_report_succeeded {"achievementID":"a"} '')", nullptr},
        {PlayGames::UNLOCK_FAILED, Value::map({{"reason", "r"}}), R"(achievement_report_failed {"errorID":"r"} '')", nullptr},
        {PlayGames::ACHIEVEMENTS_VIEW_DISMISSED, Value(), "achievements_view_closed null ''", nullptr},
        {PlayGames::LEADERBOARD_VIEW_DISMISSED, Value(), "leaderboard_view_closed null ''", nullptr},
        {PlayGames::ACHIEVEMENT_INCREMENTED, id, R"(achievement_report_succeeded {"achievementID":"a"} '')",
         "achievement report success:a"},
        {PlayGames::INCREMENT_FAILED, Value::map({{"reason", "r"}, {"achievementId", "a"}}),
         R"(achievement_report_failed {"errorID":"r","achievementID":"a"} 'r')", "achievement report failed:msg=r,ach=a"},
        {PlayGames::ACHIEVEMENT_REVEALED, id, R"(achievement_reveal_succeeded {"achievementID":"a"} '')",
         "achievement reveal success:a"},
        {PlayGames::REVEAL_FAILED, Value::map({{"reason", "r"}}), R"(achievement_reveal_failed {"errorID":"r"} '')", nullptr},
        {PlayGames::ACHIEVEMENTS_LOADED, Value::map({{"achievements", Value::list({achievement("a", 1, 0)})}}),
         R"(achievement_data_loaded {"data":[null]} '')", nullptr},
        {PlayGames::ACHIEVEMENTS_LOAD_FAILED, Value::map({{"reason", "r"}}), R"(achievement_data_failed {"errorID":"r"} '')", nullptr},
        {PlayGames::LEADERBOARDS_LOADED,
         Value::map({{"leaderboards", Value::list({Value::map({{"leaderboardId", "lb"}, {"name", "n"}, {"scoreOrder", 0}})})}}),
         R"(leaderboard_data_loaded {"data":[null]} '')", nullptr},
        {PlayGames::LEADERBOARDS_LOAD_FAILED, Value::map({{"reason", "r"}}), R"(leaderboard_data_failed {"errorID":"r"} '')", nullptr},
        {PlayGames::SCORES_LOADED,
         Value::map({{"scores", Value::list({Value::map({{"playerId", "p"}, {"score", 9}, {"rank", 1}})})}}),
         R"(scores_loaded {"data":[null]} '')", nullptr},
        {PlayGames::SCORES_LOAD_FAILED, Value::map({{"reason", "r"}}), R"(scores_failed {"errorID":"r"} '')", nullptr},
    };
    for (const auto& row : rows) {
        // Already signed in before any listener is attached, so the setup's own sign-in does not
        // appear among the heard events.
        GamesRig r;
        // Listens to all 17 types on every row, so that a result raising an additional or a wrong
        // event fails the comparison below.
        for (auto type : {"auth_succeeded", "auth_failed", "auth_signed_out", "score_report_succeeded", "score_report_failed",
                          "achievement_report_succeeded", "achievement_report_failed", "achievements_view_closed",
                          "leaderboard_view_closed", "achievement_reveal_succeeded", "achievement_reveal_failed",
                          "achievement_data_loaded", "achievement_data_failed", "leaderboard_data_loaded",
                          "leaderboard_data_failed", "scores_loaded", "scores_failed"})
            r.listen(type);
        platform::log::Capture log;
        r.rig.hub().playGames().dispatchEventWith(row.extension, false, row.data);
        // Compares the whole list, which demands exactly one event and not merely the presence of
        // the expected one.
        EXPECT_EQ(r.heard, std::vector<std::string>{row.heard}) << row.extension;
        if (row.logged) EXPECT_TRUE(log.contains(row.logged)) << row.extension;
    }
}

TEST(GoogleGamesManager, LoadsReplaceTheListsAndLookupsFindTheFirstRecord) {
    GamesRig r;
    EXPECT_EQ(r.manager.getAchievementByID("a"), nullptr) << "nothing loaded yet";
    // Two records share the id "a" so that the lookup has to choose. The first has 7 of an assumed
    // 100 steps, giving 7 percent; picking the second would give 1 of 4, or 25.
    r.load(Value::list({achievement("a", 7, 0, PlayGames::STATE_UNLOCKED), achievement("a", 1, 4, PlayGames::STATE_HIDDEN),
                        achievement("b", 1, 4, PlayGames::STATE_HIDDEN)}));
    auto a = r.manager.getAchievementByID("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->totalSteps(), 100) << "a total of 0 counts as 100";
    EXPECT_EQ(a->percent(), 7);
    // Completion follows the unlocked state and not the steps, which stand at only 7 percent.
    EXPECT_TRUE(a->completed());
    EXPECT_TRUE(r.manager.getAchievementByID("b")->isHidden());
    EXPECT_EQ(r.manager.getAchievementByID("b")->percent(), 25);
    // The second load contains only "c", so "a" disappears: a load replaces the list and does not
    // merge into it.
    r.load(Value::list({achievement("c", 0, 3)}));
    EXPECT_EQ(r.manager.getAchievementByID("a"), nullptr) << "replaced whole";
    // An unlock of an id not in the list changes nothing and is announced all the same.
    r.listen("achievement_report_succeeded");
    r.rig.hub().playGames().dispatchEventWith(PlayGames::ACHIEVEMENT_UNLOCKED, false, Value::map({{"achievementId", "zz"}}));
    EXPECT_EQ(r.heard.size(), 1u);
    // The unlock named another id, so the one record that is loaded must stay incomplete.
    EXPECT_FALSE(r.manager.getAchievementByID("c")->completed());
}
