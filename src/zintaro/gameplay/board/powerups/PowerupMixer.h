#pragma once
#include <memory>
#include <vector>

#include "zintaro/gameplay/board/powerups/PowerupMixerResultData.h"

namespace zintaro::gameplay::board::grid {
class Grid;
class GridCell;
}  // namespace zintaro::gameplay::board::grid

namespace zintaro::gameplay::board::powerups {

// Works out the blast area of every kind a powerup tile carries at once:
// each kind's area, widened by Bomb and ActivateAdjacent, merged into one list
// without duplicates; the fired tile is appended once more at the end.
class PowerupMixer {
public:
    std::unique_ptr<PowerupMixerResultData> getPowerupAffectedGroup(grid::Grid* grid, grid::GridCell* cell);
    void dispose() { _grid = nullptr; }

private:
    // Takes the tiles of one area in reverse scan order, appending the new ones.
    void merge(const std::vector<tiles::Tile*>& area, std::vector<tiles::Tile*>& list) const;
    void addCell(int32_t col, int32_t row, std::vector<tiles::Tile*>& area) const;

    grid::Grid* _grid = nullptr;
};

}  // namespace zintaro::gameplay::board::powerups
