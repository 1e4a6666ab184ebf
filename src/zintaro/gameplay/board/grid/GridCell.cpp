/*
 * Attaches an environment to a cell and lets it decide playability; null detaches it but leaves
 * isPlayableSpace unchanged.
 */
#include "zintaro/gameplay/board/grid/GridCell.h"

#include "zintaro/gameplay/board/grid/BaseCellEnviroment.h"

namespace zintaro::gameplay::board::grid {

void GridCell::setEnviroment(BaseCellEnviroment* e) {
    _enviroment = e;
    if (e) isPlayableSpace = e->isPlayableSpace();
}

}  // namespace zintaro::gameplay::board::grid
