#pragma once
#include <memory>

#include "zintaro/gameplay/view/board/tiles/BaseTileView.h"

namespace core::app {
class IApplicationContext;
}
namespace zintaro::gameplay::board::tiles {
class Tile;
class BaseHangTile;
}  // namespace zintaro::gameplay::board::tiles

namespace zintaro::gameplay::view::board::tiles {

class TileView;

// Chooses a tile's view by its kind (black hole, mask, gem, wall, divisible,
// else plain) and a hanging object's (glass).
class TileViewFactory {
public:
    TileViewFactory() = delete;
    // A new view, initialised with the tile.
    static std::shared_ptr<TileView> createTileView(model::tiles::Tile* tile, ::core::app::IApplicationContext* context);
    // The glass view of a glass object; null for anything else.
    static std::shared_ptr<BaseTileView> createHangTileView(model::tiles::BaseHangTile* hangTile,
                                                           ::core::app::IApplicationContext* context);
};

}  // namespace zintaro::gameplay::view::board::tiles
