/*
 * Declares a provider whose request methods only send, whose outcomes come back as events, and
 * which holds the last loaded records for lookup in between. Its state is a borrowed extension
 * pointer, a ready flag and three optional lists. onResult() is the one place that fills the
 * lists, and the accessors expose them as const references. initialize() must come before the
 * requests, which otherwise return false or do nothing.
 */
#pragma once
#include <memory>
#include <vector>

#include "gameservice/IGameServicesProvider.h"

namespace platform::native {
// A forward declaration is enough here because the class holds only a pointer; the source file
// includes the full header.
class PlayGames;
}

namespace core::gameservice {

// The game-services provider over the Play Games extension. Requests other
// than sign-in go through a sign-in guard ("not logged in!" when the player is
// not signed in or the extension is missing); the extension's results become
// GameServiceEvent on this object; loaded achievements, leaderboards and
// scores are kept as records and an achievement record follows confirmed
// progress.
class GoogleGamesManager : public ::gameservice::IGameServicesProvider {
public:
    using Achievements = std::vector<std::shared_ptr<::gameservice::achievements::AchievementData>>;
    using Leaderboards = std::vector<std::shared_ptr<::gameservice::leaderboards::LeaderboardData>>;
    using Scores = std::vector<std::shared_ptr<::gameservice::leaderboards::ScoreData>>;

    ~GoogleGamesManager() override;

    void initialize(const platform::data::Value& stage) override;
    void dispose() override;
    void authenticate(bool flag = false) override;
    bool isAuthenticated() override;
    // False says that nothing was shown; sign-in goes through authenticate(). The other inline
    // requests that return false likewise send nothing and raise no event.
    bool showAuth() override { return false; }
    void signOut() override;
    bool submitScore(int32_t score, const std::string& leaderboardId) override;
    bool loadScoreData(const std::string& leaderboardId, std::string_view timeSpan = ::gameservice::GSTimeSpan::ALL_TIME) override;
    bool showLeaderboard(const std::string& leaderboardId, std::string_view timeSpan = ::gameservice::GSTimeSpan::ALL_TIME) override;
    bool loadLeaderboardData() override;
    bool loadPlayersData(const std::vector<std::string>* = nullptr) override { return false; }
    std::optional<std::string> getPlayerId() override;
    bool loadMyPhoto() override { return false; }
    bool showAchievements() override;
    bool reportAchievement(const std::string& achievementId, double percent = 1) override;
    bool reportAchievementProgress(const std::string& achievementId, int32_t steps) override;
    bool loadAchievementData() override;
    bool loadAchievementProgress() override { return false; }
    bool resetAchievements() override { return false; }
    bool revealAchievement(const std::string& achievementId) override;
    bool showChallenges() override { return false; }
    bool loadFriends() override { return false; }
    bool inviteFriends(const std::vector<std::string>&) override { return false; }
    std::shared_ptr<::gameservice::achievements::AchievementData> getAchievementByID(const std::string& id) override;
    std::shared_ptr<::gameservice::leaderboards::ScoreData> getScoreByPlayerID(const std::string& id) override;
    std::shared_ptr<::gameservice::leaderboards::LeaderboardData> getLeaderboardByID(const std::string& id) override;

    // Tells that the extension was found and dispose() has not run since; whether a player is
    // signed in is a separate question for isAuthenticated().
    bool initialized() const { return _initialized; }
    // Absent until the first successful load.
    const std::optional<Achievements>& achievements() const { return _achievements; }
    // An empty list means a load that brought no entries, which differs from an absent one.
    const std::optional<Leaderboards>& leaderboards() const { return _leaderboards; }
    const std::optional<Scores>& scores() const { return _scores; }

private:
    bool guard();
    void listen(bool on);
    void onResult(platform::events::Event& e);
    void raise(std::string_view type, platform::data::Value data, std::string message = {});
    ::gameservice::achievements::AchievementData* find(const std::string& id);

    // Null until initialize() finds a supported extension. Not owned, and left set by dispose().
    platform::native::PlayGames* _pg = nullptr;
    bool _initialized = false;
    // Each successful load replaces the list as a whole, so iterators into the old one must not be
    // kept across a load.
    std::optional<Achievements> _achievements;
    std::optional<Leaderboards> _leaderboards;
    std::optional<Scores> _scores;
};

}  // namespace core::gameservice
