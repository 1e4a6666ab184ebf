#pragma once
#include <cstdint>

namespace zintaro::gameplay::board::powerups {

// The eight blast kinds, one bit each; a tile's powerup value is their OR.
class PowerupType {
public:
    PowerupType() = delete;
    static constexpr uint32_t ActivateAdjacent = 1;
    static constexpr uint32_t Bomb = 2;
    static constexpr uint32_t Col = 4;
    static constexpr uint32_t Row = 8;
    static constexpr uint32_t ColorClear = 16;
    static constexpr uint32_t PartyBomb = 32;
    static constexpr uint32_t Slash = 64;
    static constexpr uint32_t BackSlash = 128;
};

}  // namespace zintaro::gameplay::board::powerups
