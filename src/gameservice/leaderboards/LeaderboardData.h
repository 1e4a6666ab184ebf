/*
 * Pairs a leaderboard's id and name, fixed at construction, with a score order that a provider can
 * set afterwards.
 */
#pragma once
#include <cstdint>
#include <string>

#include "gameservice/gameservices_ns.h"

namespace gameservice::leaderboards {

// A leaderboard's metadata; read-only outside the providers.
class LeaderboardData {
public:
    // Both parameters are strings, so swapped arguments would still compile: the name comes first.
    LeaderboardData(std::string name, std::string leaderboardID)
        : _leaderboardID(std::move(leaderboardID)), _name(std::move(name)) {}

    const std::string& leaderboardID() const { return _leaderboardID; }
    const std::string& name() const { return _name; }
    // The platform's score-order code.
    int32_t scoreOrder() const { return _scoreOrder; }
    void setScoreOrder(gameservices_ns, int32_t v) { _scoreOrder = v; }

private:
    std::string _leaderboardID;
    std::string _name;
    int32_t _scoreOrder = 1;
};

}  // namespace gameservice::leaderboards
