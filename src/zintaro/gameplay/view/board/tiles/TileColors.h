#pragma once

namespace zintaro::gameplay::view::board::tiles {

// The display colour a colour slot shows in the level being played (the
// current level of the global game data); without one, the slot itself.
class TileColors {
public:
    TileColors() = delete;
    static int displayColor(int slot);
};

}  // namespace zintaro::gameplay::view::board::tiles
