#pragma once
#include <string_view>

namespace zintaro::gameplay::board::powerups {

// Names of the blast kinds in the level file and in goal keys.
class PowerupStringType {
public:
    PowerupStringType() = delete;
    static constexpr std::string_view ActivateAdjacent = "Adjacent";
    static constexpr std::string_view Bomb = "Bomb";
    static constexpr std::string_view Col = "Col";
    static constexpr std::string_view Row = "Row";
    static constexpr std::string_view ColorClear = "ColorClear";
    static constexpr std::string_view PartyBomb = "PartyBomb";
    static constexpr std::string_view Slash = "Slash";
    static constexpr std::string_view BackSlash = "BackSlash";
    static constexpr std::string_view Unknown = "Unknown";
};

}  // namespace zintaro::gameplay::board::powerups
