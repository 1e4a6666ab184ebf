/*
 * Holds one player's score on a leaderboard: score, rank and player id are fixed at construction,
 * and the remaining details are filled in by a provider through keyed setters.
 */
#pragma once
#include <cstdint>
#include <string>

#include "gameservice/gameservices_ns.h"

namespace gameservice::leaderboards {

// One score of a leaderboard; read-only outside the providers.
class ScoreData {
public:
    ScoreData(double score, int32_t rank, std::string playerID)
        : _score(score), _rank(rank), _playerID(std::move(playerID)) {}

    double score() const { return _score; }
    int32_t rank() const { return _rank; }
    const std::string& playerID() const { return _playerID; }
    const std::string& displayRank() const { return _displayRank; }
    const std::string& displayScore() const { return _displayScore; }
    // Stays 0 until set, unlike the NaN that AchievementData uses for an unknown time.
    double timestamp() const { return _timestamp; }
    uint32_t context() const { return _context; }
    const std::string& playerName() const { return _playerName; }

    void setContext(gameservices_ns, uint32_t v) { _context = v; }
    // The display texts are stored separately and never derived from rank() or score(), so they
    // stay empty until a provider sets them.
    void setDisplayRank(gameservices_ns, std::string v) { _displayRank = std::move(v); }
    void setDisplayScore(gameservices_ns, std::string v) { _displayScore = std::move(v); }
    void setTimestamp(gameservices_ns, double v) { _timestamp = v; }
    void setPlayerName(gameservices_ns, std::string v) { _playerName = std::move(v); }

private:
    double _score;
    int32_t _rank;
    std::string _playerID;
    std::string _displayRank;
    std::string _displayScore;
    double _timestamp = 0;
    uint32_t _context = 0;
    std::string _playerName;
};

}  // namespace gameservice::leaderboards
