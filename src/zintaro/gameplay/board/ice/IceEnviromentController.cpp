#include "zintaro/gameplay/board/ice/IceEnviromentController.h"

#include <algorithm>

namespace zintaro::gameplay::board::ice {

void IceEnviromentController::addEffectedCell(grid::GridCell* cell) {
    if (!cell) return;
    if (std::find(_infectiousIceGridSpaces.begin(), _infectiousIceGridSpaces.end(), cell) == _infectiousIceGridSpaces.end()) {
        _infectiousIceGridSpaces.push_back(cell);
    }
}

void IceEnviromentController::removeEffectedCell(grid::GridCell* cell) {
    auto it = std::find(_infectiousIceGridSpaces.begin(), _infectiousIceGridSpaces.end(), cell);
    if (it != _infectiousIceGridSpaces.end()) _infectiousIceGridSpaces.erase(it);
}

void IceEnviromentController::dispose() {
    _infectiousIceGridSpaces.clear();
    _board = nullptr;
    (void)_preventNextSpread;
    (void)_iceSpreadAttemptCount;
}

}  // namespace zintaro::gameplay::board::ice
