/*
 * Recounts the board into plain numbers that subgoals read, then announces the result. Tile and
 * glass counts start from zero on each pass, while the tally of fired powerups is kept apart and
 * survives it.
 */
#include "zintaro/gameplay/board/goals/BoardStats.h"

#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/grid/Grid.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/board/tiles/BlackHoleTile.h"
#include "zintaro/gameplay/board/tiles/GlassSpace.h"

namespace zintaro::gameplay::board::goals {

// A null grid leaves the counts at zero, but the score is still refreshed and the event still
// sent.
void BoardStats::update(grid::Grid* grid) {
    _numBaddies = _numCages = _numGlass = _numImmovableTiles = _numMagicGems = 0;
    _tilesPerColor.fill(0);
    _tilesPerSize.fill(0);
    _numVertical = _numHorizontal = 0;
    if (grid) {
        for (const auto& h : grid->hangObjects()) {
            // Adds strength rather than pieces: glass of strength 2 and 1 gives 3.
            if (auto* glass = dynamic_cast<tiles::GlassSpace*>(h.get())) _numGlass += glass->strength();
        }
        for (const auto& t : grid->tiles()) {
            const auto& p = t->properties();
            // Ids outside 0 to 5 are skipped, which keeps the array index in range.
            if (p.colorID >= 0 && p.colorID < NUM_COUNTED_SLOTS) _tilesPerColor[size_t(p.colorID)] += 1;
            if (p.size >= 0 && p.size < NUM_COUNTED_SLOTS) _tilesPerSize[size_t(p.size)] += 1;
            // The tests are independent, so a caged mask raises both counts.
            if (p.isBaddie) _numBaddies += 1;
            if (p.isCaged) _numCages += 1;
            // A black hole is never removed: counting it would make a clear-all-immovable goal unreachable.
            if (!p.isMovable() && !dynamic_cast<tiles::BlackHoleTile*>(t.get())) _numImmovableTiles += 1;
            if (p.isMagicGem) _numMagicGems += p.strength;
            // Square tiles count as neither direction.
            if (p.gridWidth != p.gridHeight) (p.isVertical ? _numVertical : _numHorizontal) += 1;
        }
    }
    _score = int32_t(game::settings::DataAccessor::instance().scoreAggregator().score());
    dispatchEventWith(events::GameEvent::STATISTICS_UPDATED);
}

void BoardStats::incrementPowerupUsed(uint32_t combination, int32_t n) { _powerupCombosUsed[combination] += n; }

// Looks up without inserting, so asking about an unused combination adds no entry.
int32_t BoardStats::getCountPowerupsUsedBy(uint32_t combination) const {
    auto it = _powerupCombosUsed.find(combination);
    return it == _powerupCombosUsed.end() ? 0 : it->second;
}

int32_t BoardStats::getNumPowerupsUsed() const {
    int32_t sum = 0;
    for (uint32_t v = 1; v < 256; ++v) {
        // Only 32 on its own is left out; with counts 1:2, 32:5 and 33:1 the sum is 3.
        if (v != 32) sum += getCountPowerupsUsedBy(v);
    }
    return sum;
}

}  // namespace zintaro::gameplay::board::goals
