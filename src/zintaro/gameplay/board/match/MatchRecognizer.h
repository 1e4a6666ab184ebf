#pragma once
#include "zintaro/gameplay/board/match/TileGroupFinder.h"

namespace zintaro::gameplay::board::match {

// Match resolution of the board; owns the one group finder that the board,
// the reshuffle and the tutorial views share.
class MatchRecognizer {
public:
    TileGroupFinder& groupFinder() { return _groupFinder; }
    void dispose() { _groupFinder.dispose(); }

private:
    TileGroupFinder _groupFinder;
};

}  // namespace zintaro::gameplay::board::match
