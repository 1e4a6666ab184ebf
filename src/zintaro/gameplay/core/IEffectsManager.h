#pragma once
#include <cstdint>

namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace zintaro::gameplay::core {

// The effects service of one game panel, as the board model reaches it
// through the global game data (set there as Value::ref<IEffectsManager>).
class IEffectsManager {
public:
    virtual ~IEffectsManager() = default;
    // Advances the effects by dt milliseconds of logic time.
    virtual void update(double dt) = 0;
    // Plays the visual of a fired powerup tile from its bits.
    virtual void createPowerupEffect(board::tiles::Tile* tile) = 0;
    // Sends a party bomb from (x, y) design pixels to the cell; returns its flight time in whole milliseconds.
    virtual int32_t createPartyBombEffect(double x, double y, int32_t col, int32_t row) = 0;
};

}  // namespace zintaro::gameplay::core
