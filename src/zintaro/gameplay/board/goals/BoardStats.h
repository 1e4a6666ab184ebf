/*
 * Holds the numbers that goals are measured by. The board counts and score are snapshots, replaced
 * by each update, so between updates they can lag behind the grid. The fired powerups are instead
 * added up as they happen, and the setters allow values to be put in directly.
 */
#pragma once
#include <array>
#include <cstdint>
#include <map>

#include "platform/events/EventDispatcher.h"

namespace zintaro::gameplay::board::grid {
class Grid;
}

namespace zintaro::gameplay::board::goals {

// What the subgoals measure, recounted over the grid at level creation and at
// the start of every end-of-move pass, plus the powerup combinations fired.
class BoardStats : public platform::events::EventDispatcher {
public:
    // Slots 0 to 5 exist for both colour and size; update ignores values outside them.
    static constexpr int NUM_COUNTED_SLOTS = 6;

    // Recounts, then announces GameEvent::STATISTICS_UPDATED.
    void update(grid::Grid* grid);
    void incrementPowerupUsed(uint32_t combination, int32_t n);
    int32_t getCountPowerupsUsedBy(uint32_t combination) const;
    // Replaces the tally, while incrementPowerupUsed adds to it.
    void setCountPowerupsUsedBy(uint32_t combination, int32_t n) { _powerupCombosUsed[combination] = n; }
    // Every fired combination 1..255 except the party bomb alone.
    int32_t getNumPowerupsUsed() const;

    int32_t numBaddies() const { return _numBaddies; }
    int32_t numCages() const { return _numCages; }
    int32_t numGlass() const { return _numGlass; }
    int32_t numImmovableTiles() const { return _numImmovableTiles; }
    int32_t numMagicGems() const { return _numMagicGems; }
    // Holds only until the next update, which recounts the gems from the grid.
    void setNumMagicGems(int32_t v) { _numMagicGems = v; }
    int32_t score() const { return _score; }
    // Also overwritten by update, which takes the score from the score aggregator.
    void setScore(int32_t v) { _score = v; }
    int32_t movesLeftOnLevelCompleted() const { return _movesLeftOnLevelCompleted; }
    void setMovesLeftOnLevelCompleted(int32_t v) { _movesLeftOnLevelCompleted = v; }
    const std::map<uint32_t, int32_t>& powerupCombosUsed() const { return _powerupCombosUsed; }
    void setPowerupCombosUsed(std::map<uint32_t, int32_t> m) { _powerupCombosUsed = std::move(m); }
    const std::array<int32_t, NUM_COUNTED_SLOTS>& tilesPerColor() const { return _tilesPerColor; }

private:
    int32_t _numBaddies = 0;
    int32_t _numCages = 0;
    int32_t _numGlass = 0;
    int32_t _numImmovableTiles = 0;
    int32_t _numMagicGems = 0;
    int32_t _score = 0;
    // Not touched by update; it changes only through its setter.
    int32_t _movesLeftOnLevelCompleted = 0;
    // Keyed by the combination's bits, so a combined powerup has its own entry apart from its
    // parts; a missing key counts as 0.
    std::map<uint32_t, int32_t> _powerupCombosUsed;
    std::array<int32_t, NUM_COUNTED_SLOTS> _tilesPerColor{};
    std::array<int32_t, NUM_COUNTED_SLOTS> _tilesPerSize{};
    int32_t _numVertical = 0;
    int32_t _numHorizontal = 0;
};

}  // namespace zintaro::gameplay::board::goals
