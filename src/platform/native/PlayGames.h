#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"

namespace platform::native {

class Standins;

// The desktop game-services platform: sign-in, achievements, leaderboards and
// scores. State in `standins/playgames.json`:
//   {"signedIn": bool, "player": {"id", "name"},
//    "achievements": [{achievementId, name, description, type, state,
//                      currentSteps, totalSteps, lastUpdated}...],
//    "leaderboards": [{leaderboardId, name, scoreOrder}...],
//    "scores": [{leaderboardId, score, rank, playerId, displayRank,
//                displayScore, playerName, timestamp}...]}
// An achievement that is not listed is made an incremental one of 100 steps
// when first reported. Requests other than sign-in need a signed-in player
// ("SIGN_IN_REQUIRED"). Results are the 19 events below, on a later turn.
class PlayGames : public events::EventDispatcher {
public:
    static constexpr std::string_view NAME = "playgames";
    static constexpr const char* STATE = "playgames";
    static constexpr const char* VERSION = "desktop-1.0";
    static constexpr const char* SIGN_IN_REQUIRED = "SIGN_IN_REQUIRED";

    static constexpr int STATE_UNLOCKED = 0;
    static constexpr int STATE_REVEALED = 1;
    static constexpr int STATE_HIDDEN = 2;
    static constexpr int TYPE_STANDARD = 0;
    static constexpr int TYPE_INCREMENTAL = 1;
    static constexpr int SPAN_ALL_TIME = 0;
    static constexpr int SPAN_WEEKLY = 1;
    static constexpr int SPAN_DAILY = 2;

    // Result events; the data is given after each.
    static constexpr std::string_view SIGN_IN_SUCCEEDED = "playgames.signInSucceeded";        // {}
    static constexpr std::string_view SIGN_IN_FAILED = "playgames.signInFailed";              // {reason}
    static constexpr std::string_view SIGNED_OUT = "playgames.signedOut";                     // {}
    static constexpr std::string_view SCORE_SUBMITTED = "playgames.scoreSubmitted";           // {score, leaderboardId}
    static constexpr std::string_view SCORE_SUBMIT_FAILED = "playgames.scoreSubmitFailed";    // {score, leaderboardId, reason}
    static constexpr std::string_view ACHIEVEMENT_UNLOCKED = "playgames.achievementUnlocked"; // {achievementId}
    static constexpr std::string_view UNLOCK_FAILED = "playgames.unlockFailed";               // {achievementId, reason}
    static constexpr std::string_view ACHIEVEMENTS_VIEW_DISMISSED = "playgames.achievementsViewDismissed";  // {}
    static constexpr std::string_view LEADERBOARD_VIEW_DISMISSED = "playgames.leaderboardViewDismissed";    // {}
    static constexpr std::string_view ACHIEVEMENT_INCREMENTED = "playgames.achievementIncremented";  // {achievementId}
    static constexpr std::string_view INCREMENT_FAILED = "playgames.incrementFailed";  // {achievementId, reason}
    static constexpr std::string_view ACHIEVEMENT_REVEALED = "playgames.achievementRevealed";  // {achievementId}
    static constexpr std::string_view REVEAL_FAILED = "playgames.revealFailed";  // {achievementId, reason}
    static constexpr std::string_view ACHIEVEMENTS_LOADED = "playgames.achievementsLoaded";  // {achievements: [...]}
    static constexpr std::string_view ACHIEVEMENTS_LOAD_FAILED = "playgames.achievementsLoadFailed";  // {reason}
    static constexpr std::string_view LEADERBOARDS_LOADED = "playgames.leaderboardsLoaded";  // {leaderboards: [...]}
    static constexpr std::string_view LEADERBOARDS_LOAD_FAILED = "playgames.leaderboardsLoadFailed";  // {reason}
    static constexpr std::string_view SCORES_LOADED = "playgames.scoresLoaded";  // {scores: [...]}
    static constexpr std::string_view SCORES_LOAD_FAILED = "playgames.scoresLoadFailed";  // {reason}
    static const std::array<std::string_view, 19>& resultEvents();

    static bool isSupported(Standins& hub);
    explicit PlayGames(Standins& hub);

    std::string version() const { return VERSION; }
    void signIn();
    void signOut();
    bool isSignedIn();
    std::string playerId();
    std::string playerName();

    void submitScore(const std::string& leaderboardId, int64_t score);
    void loadScores(const std::string& leaderboardId, int span);
    void showLeaderboard(const std::string& leaderboardId);
    void loadLeaderboards();
    void showAchievements();
    void incrementAchievement(const std::string& achievementId, int32_t steps);
    void unlockAchievement(const std::string& achievementId);
    void revealAchievement(const std::string& achievementId);
    void loadAchievements();

    // The stored achievement record (null when none).
    data::Value achievement(const std::string& achievementId);

private:
    void ensureLoaded();
    bool save();
    data::Value& findOrMakeAchievement(const std::string& id);
    // Runs the operation: refuses when not signed in or when the script fails
    // it (the failure event with its reason), else performs and answers.
    void guarded(std::string_view operation, std::string_view failType, data::Dict failData,
                 const std::function<void(data::Dict& answer)>& perform, std::string_view okType, data::Dict okData);
    void send(std::string_view type, data::Value data);

    Standins& _hub;
    bool _loaded = false;
    data::Value _state;
};

}  // namespace platform::native
