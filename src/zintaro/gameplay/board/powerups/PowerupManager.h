#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/events/EventDispatcher.h"

namespace zintaro::gameplay::board {
class Board;
}
namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace zintaro::gameplay::board::powerups {

// The per-colour powerup meters of one board. The counts live in the level's
// own powerup record, so every level start empties them. At the end of every
// move each full colour's entry of combinedPowerupTypes becomes the union of
// the powerups of all full colours.
class PowerupManager : public platform::events::EventDispatcher {
public:
    static constexpr int NUM_COLOR_SLOTS = 5;

    explicit PowerupManager(Board* board) : _board(board) {}

    void initialize();
    void onTileRemoved(tiles::Tile* tile);
    void onPowerupActivated(tiles::Tile* tile);
    // Passes the hover preview on, the same event object, to the meter bar.
    void tilesGroupHighlighted(platform::events::Event& event);
    void recalculateCombinedPowerupTypes();
    bool isColorIDFilled(int32_t colorID) const;

    const std::array<uint32_t, NUM_COLOR_SLOTS>& combinedPowerupTypes() const { return _combinedPowerupTypes; }
    // The combined bits for a colour slot; 0 outside the five slots.
    uint32_t combinedPowerupTypeFor(int32_t colorID) const;
    const std::vector<int32_t>& singlePowerupTypes() const { return _singlePowerupTypes ? *_singlePowerupTypes : NONE; }
    const std::vector<int32_t>& powerupThresholds() const { return _powerupThresholds ? *_powerupThresholds : NONE; }
    const std::vector<int32_t>& numTilesOfColorIDCleared() const {
        return _numTilesOfColorIDCleared ? *_numTilesOfColorIDCleared : NONE;
    }
    bool isExempt(int32_t colorID) const;
    void destroy();

private:
    static inline const std::vector<int32_t> NONE{};
    void statusUpdate();

    Board* _board;
    std::vector<int32_t>* _powerupThresholds = nullptr;
    std::vector<int32_t>* _singlePowerupTypes = nullptr;
    std::vector<int32_t>* _numTilesOfColorIDCleared = nullptr;
    std::array<uint32_t, NUM_COLOR_SLOTS> _combinedPowerupTypes{};
    std::array<bool, NUM_COLOR_SLOTS> _doExemptTileColorIDFromIncrementing{};
};

}  // namespace zintaro::gameplay::board::powerups
