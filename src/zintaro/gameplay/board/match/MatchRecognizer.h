#pragma once
#include <memory>

#include "zintaro/gameplay/board/match/MatchResult.h"
#include "zintaro/gameplay/board/match/TileGroupFinder.h"
#include "zintaro/gameplay/board/powerups/PowerupMixer.h"

namespace zintaro::gameplay::board::match {

// Match resolution of the board; owns the one group finder that the board,
// the reshuffle and the tutorial views share, and the powerup mixer.
class MatchRecognizer {
public:
    TileGroupFinder& groupFinder() { return _groupFinder; }
    // The tiles a tap on the cell takes, with the tap's score booked.
    std::unique_ptr<MatchResult> getMatchResult(grid::Grid* grid, grid::GridCell* cell, bool isAdjacentSource);
    void dispose() {
        _groupFinder.dispose();
        _powerupMixer.dispose();
    }

private:
    powerups::PowerupMixer _powerupMixer;
    TileGroupFinder _groupFinder;
};

}  // namespace zintaro::gameplay::board::match
