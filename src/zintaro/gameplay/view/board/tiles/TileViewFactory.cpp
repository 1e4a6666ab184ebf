/*
 * Maps a model object to the view that shows it by testing its runtime type. Tiles get a view that
 * is built first and then bound through initialize, while a hanging object is handed to its view's
 * constructor.
 */
#include "zintaro/gameplay/view/board/tiles/TileViewFactory.h"

#include "zintaro/gameplay/board/tiles/BaddieTile.h"
#include "zintaro/gameplay/board/tiles/BlackHoleTile.h"
#include "zintaro/gameplay/board/tiles/DestructibleTile.h"
#include "zintaro/gameplay/board/tiles/DivisibleTile.h"
#include "zintaro/gameplay/board/tiles/GlassSpace.h"
#include "zintaro/gameplay/board/tiles/MagicGemTile.h"
#include "zintaro/gameplay/view/board/tiles/BlackHoleTileView.h"
#include "zintaro/gameplay/view/board/tiles/DestructibleTileView.h"
#include "zintaro/gameplay/view/board/tiles/GlassSpaceView.h"

namespace zintaro::gameplay::view::board::tiles {

std::shared_ptr<TileView> TileViewFactory::createTileView(model::tiles::Tile* tile,
                                                          ::core::app::IApplicationContext* context) {
    std::shared_ptr<TileView> view;
    // The first matching cast wins, so a kind that derives from another listed here must be tested
    // before its base. A null tile fails each cast and ends as a plain TileView.
    if (dynamic_cast<model::tiles::BlackHoleTile*>(tile)) view = std::make_shared<BlackHoleTileView>(context);
    else if (dynamic_cast<model::tiles::BaddieTile*>(tile)) view = std::make_shared<BaddieTileView>(context);
    else if (dynamic_cast<model::tiles::MagicGemTile*>(tile)) view = std::make_shared<MagicGemTileView>(context);
    else if (dynamic_cast<model::tiles::DestructibleTile*>(tile)) view = std::make_shared<DestructibleTileView>(context);
    else if (dynamic_cast<model::tiles::DivisibleTile*>(tile)) view = std::make_shared<DivisibleTileView>(context);
    else view = std::make_shared<TileView>(context);
    // Called after construction so that the virtual call reaches the derived view's override, and
    // when a shared_ptr already owns the view.
    view->initialize(tile);
    return view;
}

std::shared_ptr<BaseTileView> TileViewFactory::createHangTileView(model::tiles::BaseHangTile* hangTile,
                                                                  ::core::app::IApplicationContext* context) {
    if (auto* glass = dynamic_cast<model::tiles::GlassSpace*>(hangTile))
        return std::make_shared<GlassSpaceView>(context, glass);
    // A null hangTile also ends here, so callers must check the result.
    return nullptr;
}

}  // namespace zintaro::gameplay::view::board::tiles
