/*
 * Defines the contract between the game and a platform's achievements, scores, leaderboards and
 * friends. A caller adds its listeners to the provider, makes a request and, if the flag is true,
 * waits for the event. The lookups at the end instead hand back a record directly.
 */
#pragma once
// The game's view of a game-services platform. A provider dispatches
// GameServiceEvent on itself. A flag result says only whether the request was
// accepted; its outcome arrives later as an event. A percent is 0 to 1.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameservice/GSTimeSpan.h"
#include "gameservice/achievements/AchievementData.h"
#include "gameservice/leaderboards/LeaderboardData.h"
#include "gameservice/leaderboards/ScoreData.h"
#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"

namespace gameservice {

class IGameServicesProvider : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view QUALIFIED_NAME = "gameservice::IGameServicesProvider";

    virtual void initialize(const platform::data::Value& stage) = 0;
    virtual void dispose() = 0;
    // Returns nothing, so a caller learns the outcome only from events, whereas showAuth() also
    // has an acceptance flag.
    virtual void authenticate(bool flag = false) = 0;
    virtual bool isAuthenticated() = 0;
    virtual bool showAuth() = 0;
    virtual void signOut() = 0;
    virtual bool submitScore(int32_t score, const std::string& leaderboardId) = 0;
    // Default arguments of virtual methods come from the static type: a call through this
    // interface uses ALL_TIME even if an override declares another default.
    virtual bool loadScoreData(const std::string& leaderboardId, std::string_view timeSpan = GSTimeSpan::ALL_TIME) = 0;
    virtual bool showLeaderboard(const std::string& leaderboardId, std::string_view timeSpan = GSTimeSpan::ALL_TIME) = 0;
    virtual bool loadLeaderboardData() = 0;
    // A null pointer is the default and is distinct from an empty list, so an implementation has
    // to check it before reading the ids.
    virtual bool loadPlayersData(const std::vector<std::string>* playerIds = nullptr) = 0;
    // Null when refused.
    virtual std::optional<std::string> getPlayerId() = 0;
    virtual bool loadMyPhoto() = 0;
    virtual bool showAchievements() = 0;
    // The scale differs from AchievementData::percent(), which runs to 100: 0.5 here corresponds
    // to 50 there. Leaving the argument out reports the full 1.
    virtual bool reportAchievement(const std::string& achievementId, double percent = 1) = 0;
    virtual bool reportAchievementProgress(const std::string& achievementId, int32_t steps) = 0;
    virtual bool loadAchievementData() = 0;
    virtual bool loadAchievementProgress() = 0;
    virtual bool resetAchievements() = 0;
    virtual bool revealAchievement(const std::string& achievementId) = 0;
    virtual bool showChallenges() = 0;
    virtual bool loadFriends() = 0;
    virtual bool inviteFriends(const std::vector<std::string>& playerIds) = 0;
    virtual std::shared_ptr<achievements::AchievementData> getAchievementByID(const std::string& achievementId) = 0;
    virtual std::shared_ptr<leaderboards::ScoreData> getScoreByPlayerID(const std::string& playerId) = 0;
    virtual std::shared_ptr<leaderboards::LeaderboardData> getLeaderboardByID(const std::string& leaderboardId) = 0;
};

}  // namespace gameservice
