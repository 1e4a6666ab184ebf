#pragma once
#include <memory>
#include <vector>

#include "platform/scene/Sprite.h"

namespace core::app {
class IApplicationContext;
}
namespace core::assets::textureManager {
class ITextureManager;
}
namespace zintaro::gameplay::board {
class Board;
}
namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace zintaro::gameplay::view::board {

class Background;
class IBoardViewHost;
namespace tiles {
class TileView;
}

// The board of the level being played, in design pixels: the placemat, the
// tile and environment views, the glass, and every tile view's highlight and
// powerup icon, in five layers. It follows the model through the board's and
// the grid's events only; tile views follow their tiles and leave on their
// own. It also lifts views above the tutorial's scrim for the tutorial.
//
// It keeps every tile view made during the level (the list owns them, so a
// view that leaves inside a tick is freed with the board view).
class BoardView : public platform::scene::Sprite {
public:
    static constexpr float LAYERS_X = 16;
    static constexpr float LAYERS_Y = 112;
    static constexpr float ICON_LAYER_ALPHA = 0.99f;

    explicit BoardView(::core::app::IApplicationContext* context);
    ~BoardView() override;

    void initialize(IBoardViewHost* gameView, ::zintaro::gameplay::board::Board* board);
    // Clips the tile layer once the level is built.
    void levelStarted();
    ::zintaro::gameplay::board::Board* board() const { return _board; }

    // The game panel (or viewer) that holds the view.
    IBoardViewHost* host() const { return _gameView; }
    // The board's tile diameter in design pixels (0 without a board).
    virtual double tileDiameter() const;

    // Tutorial operations (virtual for the tutorial's tests). The lifts return
    // the number of tile views they lifted. A lift on a cell that holds no
    // group of two or more tiles (off the grid, empty, a hole, an obstacle, a
    // lone tile) lifts nothing, not even the glass layer, and logs the cell.
    virtual int forceGroupTileClickContainingTileAt(int col, int row, bool lift = false);
    virtual void addPowerupMetersToUiOverFueLevel();
    virtual void returnPowerupMetersBackToGameView();
    virtual int calloutAllBaddies();
    virtual void returnAllTilesToTileLayer();
    bool FUE_arePotentialPowerupTilesAbleToClearDistantBaddies() const;
    virtual int FUE_calloutAndForceClickPotentialPowerupTilesAbleToClearDistantBaddies();
    // The tiles these two look for: a column powerup in the first or last
    // column, or a row powerup in the first or last row.
    static bool isEdgePowerup(::zintaro::gameplay::board::Board& board, const ::zintaro::gameplay::board::tiles::Tile& tile);

    // Draws the layers; the tile layer's clip is applied only in frames where
    // a view reaches beyond it (a tile falling in), so that at rest the whole
    // board batches into one run.
    void render(platform::render::Painter& painter) override;
    void dispose() override;

    const std::vector<std::shared_ptr<tiles::TileView>>& tileViews() const { return _tiles; }
    // The view of a tile still on the board, or null.
    tiles::TileView* viewOf(const ::zintaro::gameplay::board::tiles::Tile* tile) const;
    platform::scene::Sprite* backgroundLayer() const { return _backgroundLayer.get(); }
    platform::scene::Sprite* tilesLayer() const { return _tilesLayer.get(); }
    platform::scene::Sprite* hangTilesLayer() const { return _hangTilesLayer.get(); }
    platform::scene::Sprite* tileHighlightLayer() const { return _tileHighlightLayer.get(); }
    platform::scene::Sprite* tilePowerupIconsLayer() const { return _tilePowerupIconsLayer.get(); }
    Background* background() const { return _background.get(); }

private:
    void onAddedTile(platform::events::Event& e);
    void onRemovedTile(platform::events::Event& e);
    void onAddedHangTile(platform::events::Event& e);
    void onAddedEnviroment(platform::events::Event& e);
    void onLevelCreated(platform::events::Event& e);
    void createTileView(::zintaro::gameplay::board::tiles::Tile* tile);
    void listen(bool on);
    bool isEdgePowerup(const tiles::TileView& view) const;
    bool tilesReachBeyondClip() const;

    ::core::app::IApplicationContext* _context;
    ::core::assets::textureManager::ITextureManager* _tm = nullptr;
    IBoardViewHost* _gameView = nullptr;
    ::zintaro::gameplay::board::Board* _board = nullptr;
    std::shared_ptr<Background> _background;
    std::vector<std::shared_ptr<tiles::TileView>> _tiles;
    std::shared_ptr<platform::scene::Sprite> _backgroundLayer;
    std::shared_ptr<platform::scene::Sprite> _tilesLayer;
    std::shared_ptr<platform::scene::Sprite> _hangTilesLayer;
    std::shared_ptr<platform::scene::Sprite> _tileHighlightLayer;
    std::shared_ptr<platform::scene::Sprite> _tilePowerupIconsLayer;
    bool _listening = false;
};

}  // namespace zintaro::gameplay::view::board
