/*
 * Stands in for a real game service so that callers can run without one: requests report success
 * at once and do nothing, and lookups answer with made-up records. Since no result event follows a
 * request, code that waits for one after a true return goes on waiting with this provider.
 */
#pragma once
#include "gameservice/IGameServicesProvider.h"

namespace core::gameservice {

// The provider that accepts everything, keeps no state and never dispatches.
class FakeManager final : public ::gameservice::IGameServicesProvider {
public:
    void initialize(const platform::data::Value&) override {}
    void dispose() override {}
    void authenticate(bool) override {}
    // Stays false even after authenticate(), so a caller that checks sign-in first takes its
    // signed-out path here, although the requests below would return true.
    bool isAuthenticated() override { return false; }
    bool showAuth() override { return true; }
    void signOut() override {}
    bool submitScore(int32_t, const std::string&) override { return true; }
    bool loadScoreData(const std::string&, std::string_view) override { return true; }
    bool showLeaderboard(const std::string&, std::string_view) override { return true; }
    bool loadLeaderboardData() override { return true; }
    bool loadPlayersData(const std::vector<std::string>*) override { return true; }
    // Present although isAuthenticated() is false, so with this provider an id is no sign of a
    // signed-in player.
    std::optional<std::string> getPlayerId() override { return std::string("fakeId"); }
    bool loadMyPhoto() override { return true; }
    bool showAchievements() override { return true; }
    bool reportAchievement(const std::string&, double) override { return true; }
    bool reportAchievementProgress(const std::string&, int32_t) override { return true; }
    bool loadAchievementData() override { return true; }
    bool loadAchievementProgress() override { return true; }
    bool resetAchievements() override { return true; }
    bool revealAchievement(const std::string&) override { return true; }
    bool showChallenges() override { return true; }
    bool loadFriends() override { return true; }
    bool inviteFriends(const std::vector<std::string>&) override { return true; }
    // A new record on every call, whatever the id.
    std::shared_ptr<::gameservice::achievements::AchievementData> getAchievementByID(const std::string& id) override {
        // Name, id and description are all strings, so a swapped order would still compile; the id
        // goes second.
        return std::make_shared<::gameservice::achievements::AchievementData>("fakeName", id, "Fake description");
    }
    std::shared_ptr<::gameservice::leaderboards::ScoreData> getScoreByPlayerID(const std::string& id) override {
        // Score 1000 at rank 1, with the requested id as the player id.
        return std::make_shared<::gameservice::leaderboards::ScoreData>(1000, 1, id);
    }
    std::shared_ptr<::gameservice::leaderboards::LeaderboardData> getLeaderboardByID(const std::string& id) override {
        return std::make_shared<::gameservice::leaderboards::LeaderboardData>("fakeName", id);
    }
};

}  // namespace core::gameservice
