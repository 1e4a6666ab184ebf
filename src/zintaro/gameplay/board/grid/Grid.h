#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "zintaro/gameplay/board/grid/CellPoint.h"
#include "zintaro/gameplay/board/grid/GridCell.h"
#include "zintaro/gameplay/board/grid/GridProperties.h"

namespace zintaro::gameplay::board::tiles {
class Tile;
class BaseHangTile;
}  // namespace zintaro::gameplay::board::tiles

namespace zintaro::gameplay::board::grid {

class BaseCellEnviroment;

// The board's spatial model: cells [col][row] (row 0 at the top), the tiles,
// the hanging objects under cells and the cell environments. The lists own
// their objects; cells only point at them.
class Grid : public platform::events::EventDispatcher {
public:
    using Column = std::vector<std::unique_ptr<GridCell>>;
    using Matrix = std::vector<Column>;

    Grid();
    ~Grid() override;

    GridProperties& properties() { return *_properties; }
    const GridProperties& properties() const { return *_properties; }
    Matrix& gridCells() { return _gridCells; }
    const Matrix& gridCells() const { return _gridCells; }
    std::vector<std::shared_ptr<BaseCellEnviroment>>& environments() { return _environments; }
    std::vector<std::shared_ptr<tiles::BaseHangTile>>& hangObjects() { return _hangObjects; }
    std::vector<std::shared_ptr<tiles::Tile>>& tiles() { return _tiles; }
    const std::vector<std::shared_ptr<tiles::Tile>>& tiles() const { return _tiles; }

    int32_t numCols() const { return int32_t(_gridCells.size()); }
    GridCell* getGridSpaceAt(int32_t col, int32_t row) const;
    GridCell* getPlayableGridSpaceAt(int32_t col, int32_t row) const;
    tiles::Tile* getTileAt(int32_t col, int32_t row) const;
    int32_t randomCol() const;
    int32_t randomRow() const;
    std::optional<CellPoint> getPlayableEdgeTile(int32_t col, int32_t row, CellPoint direction) const;

    // Writes the tile into the cells of its footprint (they must exist);
    // announces it with ADDED_TILE when asked.
    void addTile(tiles::Tile* tile, bool announce = false);
    // Takes the tile out of the list and its cells; returns the list's
    // reference so that the caller decides when it is freed.
    std::shared_ptr<tiles::Tile> removeTile(tiles::Tile* tile);
    void removeTileFromItsGridSpaces(tiles::Tile* tile);
    void addHangTile(std::shared_ptr<tiles::BaseHangTile> object);
    // Clears the cell, disposes the object and drops it from the list; returns
    // the list's reference (the object may still be running its own code).
    std::shared_ptr<tiles::BaseHangTile> removeHangTile(tiles::BaseHangTile* object);
    void addEnviroment(std::shared_ptr<BaseCellEnviroment> environment);
    void removeEnviroment(BaseCellEnviroment* environment);
    // A consistency check; throws a text on the first disagreement.
    void validate() const;
    void dispose();

private:
    std::unique_ptr<GridProperties> _properties;
    Matrix _gridCells;
    std::vector<std::shared_ptr<BaseCellEnviroment>> _environments;
    std::vector<std::shared_ptr<tiles::BaseHangTile>> _hangObjects;
    std::vector<std::shared_ptr<tiles::Tile>> _tiles;
};

}  // namespace zintaro::gameplay::board::grid
