/*
 * Adds points for the different board events to one running total and reports every addition
 * through changed, so listeners can read the new score when the event arrives.
 */
#include "zintaro/gameplay/board/score/ScoreAggregator.h"

#include <algorithm>

#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/score/ScoreValues.h"

namespace zintaro::gameplay::board::score {

void ScoreAggregator::changed() { dispatchEventWith(events::GameEvent::SCORE_CHANGED); }

void ScoreAggregator::addOriginalMatchScore(int32_t n) {
    const int32_t last = int32_t(ScoreValues::GROUP_SIZE_VALUES.size()) - 1;
    // The clamp keeps the index within the table: n = 5 reads entry 4 (30 points), n = 30 reads
    // entry 22 (2000).
    const int32_t index = std::clamp(n - 1, 0, last);
    _score += ScoreValues::GROUP_SIZE_VALUES[size_t(index)];
    changed();
}

void ScoreAggregator::addPowerupActivatedScore(int32_t n, int32_t k) {
    const int32_t kinds = ScoreValues::VALUE_PER_POWERUP_ACTIVATED * k;
    _score += kinds;
    // For n = 5 and k = 2 the kinds give 800 and the tiles 15 * 1 + 20 * 5 = 115, 915 in all.
    const int32_t tiles = n * (n + 1) / 2 * ScoreValues::COMPOUNDING_VALUE_PER_TILE_DESTROYED_BY_POWERUP +
                          ScoreValues::BASE_VALUE_PER_TILE_DESTROYED_BY_POWERUP * n;
    _score += tiles;
    changed();
}

void ScoreAggregator::addPartyBombScore(int32_t n) {
    _score += ScoreValues::VALUE_PER_PARTY_BOMB_TILE * n;
    changed();
}

void ScoreAggregator::addScoreForBaddieTile() {
    _score += ScoreValues::BADDIE_TILE_VALUE;
    changed();
}

void ScoreAggregator::addScoreForDestructibleTile() {
    _score += ScoreValues::DESTRUCTIBLE_TILE_VALUE;
    changed();
}

void ScoreAggregator::addScoreForUncagedTile() {
    _score += ScoreValues::TILE_UNCAGED;
    changed();
}

}  // namespace zintaro::gameplay::board::score
