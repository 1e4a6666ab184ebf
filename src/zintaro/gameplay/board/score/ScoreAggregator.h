#pragma once
#include <cstdint>

#include "platform/events/EventDispatcher.h"

namespace zintaro::gameplay::board::score {

// The running score of the level being played. Every adding operation works
// its amounts out as 32-bit whole numbers, adds them and then announces
// GameEvent::SCORE_CHANGED once.
class ScoreAggregator : public platform::events::EventDispatcher {
public:
    // Back to 0, without an event.
    void reset() { _score = 0; }
    double score() const { return _score; }

    // A colour group of n tiles.
    void addOriginalMatchScore(int32_t n);
    // A fired powerup: blast list of n entries, k kinds on the tile.
    void addPowerupActivatedScore(int32_t n, int32_t k);
    // A party bomb's blast list of n entries.
    void addPartyBombScore(int32_t n);
    void addScoreForBaddieTile();
    void addScoreForDestructibleTile();
    void addScoreForUncagedTile();

private:
    void changed();

    double _score = 0;
};

}  // namespace zintaro::gameplay::board::score
