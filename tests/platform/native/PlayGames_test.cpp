#include <gtest/gtest.h>

#include "platform/native/PlayGames.h"
#include "support/StandinRig.h"

using platform::native::PlayGames;
using testsupport::EventRecorder;
using testsupport::StandinRig;

namespace {
// Turns the class's own collection of result events into the list type the recorder takes, so an
// event added there is recorded here without a change.
std::vector<std::string_view> results() {
    const auto& k = PlayGames::resultEvents();
    return {k.begin(), k.end()};
}
}  // namespace

TEST(PlayGamesStandin, RequestsNeedASignedInPlayer) {
    StandinRig rig;
    {
    PlayGames& pg = rig.hub().playGames();
    EventRecorder events(pg, results());
    // Made before signIn on purpose. The failure must give the reason and also the achievement id,
    // so a caller can tell which request was refused.
    pg.incrementAchievement("ach", 1);
    rig.settle();
    ASSERT_EQ(events.types(), std::vector<std::string>{"playgames.incrementFailed"});
    EXPECT_EQ(events.data()[0]["reason"].str(), PlayGames::SIGN_IN_REQUIRED);
    EXPECT_EQ(events.data()[0]["achievementId"].str(), "ach");

    events.clear();
    pg.signIn();
    rig.settle();
    // Steps add up: 3 and 2 make the 5 that is read back after the restart. The refused request
    // for 1 step must not count, or the result would be 6.
    pg.incrementAchievement("ach", 3);
    pg.incrementAchievement("ach", 2);
    rig.settle();
    EXPECT_EQ(events.types(), (std::vector<std::string>{"playgames.signInSucceeded", "playgames.achievementIncremented",
                                                        "playgames.achievementIncremented"}));
    }
    rig.restart();
    PlayGames& again = rig.hub().playGames();
    EXPECT_TRUE(again.isSignedIn()) << "the sign-in is kept across a restart";
    EXPECT_EQ(again.achievement("ach")["currentSteps"].asInt(), 5);
}

// One operation for each row, run by a signed-in player on a new rig, and exactly one event is
// expected in return.
TEST(PlayGamesStandin, EveryOperationAnswersWithItsEvent) {
    struct Case {
        const char* name;
        std::function<void(PlayGames&)> act;
        const char* type;
    };
    const Case cases[] = {
        {"sign out", [](PlayGames& p) { p.signOut(); }, "playgames.signedOut"},
        {"submit", [](PlayGames& p) { p.submitScore("lb", 500); }, "playgames.scoreSubmitted"},
        {"scores", [](PlayGames& p) { p.loadScores("lb", PlayGames::SPAN_WEEKLY); }, "playgames.scoresLoaded"},
        {"leaderboard", [](PlayGames& p) { p.showLeaderboard("lb"); }, "playgames.leaderboardViewDismissed"},
        {"leaderboards", [](PlayGames& p) { p.loadLeaderboards(); }, "playgames.leaderboardsLoaded"},
        {"achievements view", [](PlayGames& p) { p.showAchievements(); }, "playgames.achievementsViewDismissed"},
        {"unlock", [](PlayGames& p) { p.unlockAchievement("a"); }, "playgames.achievementUnlocked"},
        {"reveal", [](PlayGames& p) { p.revealAchievement("a"); }, "playgames.achievementRevealed"},
        {"achievements", [](PlayGames& p) { p.loadAchievements(); }, "playgames.achievementsLoaded"},
    };
    for (const auto& c : cases) {
        StandinRig rig(false);
        PlayGames& pg = rig.hub().playGames();
        pg.signIn();
        rig.settle();
        // Attached after the sign-in has settled, so its success event doesn't appear in the list
        // compared below.
        EventRecorder events(pg, results());
        c.act(pg);
        rig.settle();
        EXPECT_EQ(events.types(), std::vector<std::string>{c.type}) << c.name;
    }
}

// A failure and a cancellation both end in the same event, with some reason text, and leave the
// player signed out.
TEST(PlayGamesStandin, ASignInTheScriptRefusesFails) {
    for (const char* outcome : {"fail:network", "cancel"}) {
        StandinRig rig(false);
        rig.hub().script().set("playgames", "signIn", outcome);
        PlayGames& pg = rig.hub().playGames();
        EventRecorder events(pg, results());
        pg.signIn();
        rig.settle();
        ASSERT_EQ(events.types(), std::vector<std::string>{"playgames.signInFailed"}) << outcome;
        EXPECT_FALSE(events.data()[0]["reason"].str().empty());
        EXPECT_FALSE(pg.isSignedIn());
    }
}
