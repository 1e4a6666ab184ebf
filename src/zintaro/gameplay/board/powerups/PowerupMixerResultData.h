#pragma once
#include <vector>

namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace zintaro::gameplay::board::powerups {

// The blast of one fired powerup tile: the tiles to hit, in order, and which
// kinds took part.
struct PowerupMixerResultData {
    std::vector<tiles::Tile*> tilesResult;
    bool isAdjacent = false;
    bool isBomb = false;
    bool isCol = false;
    bool isRow = false;
    bool isSlash = false;
    bool isBackSlash = false;
    bool isColorClear = false;
    bool isPartyBomb = false;
    bool isAdjacentActivated = false;

    void dispose() { tilesResult.clear(); }
};

}  // namespace zintaro::gameplay::board::powerups
