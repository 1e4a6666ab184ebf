/*
 * Builds the dark, translucent backing behind the board: one tinted square per qualifying grid
 * cell, gathered under a single sprite that is replaced as a whole on each initialize() and
 * dropped by destroy().
 */
#include "zintaro/gameplay/view/board/Background.h"

#include "core/assets/textureManager/ITextureManager.h"
#include "platform/scene/Image.h"
#include "zintaro/gameplay/board/grid/Grid.h"
#include "zintaro/gameplay/board/grid/GridCell.h"
#include "zintaro/gameplay/board/grid/IceEnviroment.h"
#include "zintaro/gameplay/view/board/tiles/BaseTileView.h"

namespace zintaro::gameplay::view::board {

using ::zintaro::gameplay::board::grid::GridProperties;

void Background::initialize(::zintaro::gameplay::board::grid::Grid& grid) {
    if (_placemat) _placemat->removeFromParent(true);
    _placemat = std::make_shared<platform::scene::Sprite>();
    const double d = grid.properties().tileDiameter;
    // Squares are wider than the cell step, so neighbours overlap by EXTRA_PADDING: with d 40 and
    // padding 4, column 1 spans 42 to 86 and column 2 starts at 82.
    const float side = float(d + EXTRA_PADDING);
    auto texture = _tm ? _tm->getTextureInAtlas("whiteSquare32") : nullptr;
    if (!texture) tiles::BaseTileView::regionImage(_tm, "whiteSquare32");  // names the missing picture once
    for (int c = 0; c < grid.numCols(); ++c) {
        for (int r = 0; r < grid.properties().rows; ++r) {
            auto* cell = grid.getGridSpaceAt(c, r);
            if (!cell) continue;
            // A non-playable cell still gets a square when it holds an IceEnviroment; a null
            // enviroment simply casts to null.
            const bool seed = dynamic_cast<::zintaro::gameplay::board::grid::IceEnviroment*>(cell->enviroment()) != nullptr;
            if ((!cell->isPlayableSpace && !seed) || !texture) continue;
            auto square = std::make_shared<platform::scene::Image>(texture);
            square->setColor(0x000000);
            square->setAlpha(ALPHA);
            square->setScaleX(side / texture->frameWidth());
            square->setScaleY(side / texture->frameHeight());
            square->setPosition(float(c * d + EXTRA_PADDING / 2), float(r * d + EXTRA_PADDING / 2));
            _placemat->addChild(square);
        }
    }
    // Together with the half padding in each square's position, this leaves the first square half
    // a padding before the gap.
    _placemat->setPosition(float(GridProperties::LEFT_GAP - EXTRA_PADDING), float(GridProperties::TOP_GAP - EXTRA_PADDING));
    addChild(_placemat);
}

// Clearing _tm means a later initialize() would find no texture and draw no squares.
void Background::destroy() {
    if (_placemat) _placemat->removeFromParent(true);
    _placemat.reset();
    _tm = nullptr;
    removeFromParent(true);
}

}  // namespace zintaro::gameplay::view::board
