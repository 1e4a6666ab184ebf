/*
 * Fills the board from the level's character layouts in passes that depend on each other. Colour
 * shares and grid size come first because later draws and lookups use them, then cells, glass,
 * obstacles and listed tiles. Regular tiles go only into playable cells still empty, and cage and
 * ice marks come last because they act on what is already placed. Random choices are made along
 * the way, so the order of passes and cells also determines which draw serves which tile.
 */
#include "zintaro/gameplay/board/level/LevelCreator.h"

#include <memory>
#include <string>

#include "zintaro/game/settings/ScreenResolution.h"
#include "zintaro/game/settings/levels/LevelParams.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/grid/IceEnviroment.h"
#include "zintaro/gameplay/board/tiles/GlassSpace.h"
#include "zintaro/utils/GameRandom.h"

namespace zintaro::gameplay::board::level {

namespace {
// Stands for a position the layout does not cover; in the main layout it yields a playable cell
// with a regular tile of random colour.
constexpr char MISSING = '.';

// Lines may be missing or shorter than the grid is wide; such positions read as MISSING instead of
// going out of range.
char at(const std::vector<std::string>& lines, int col, int row) {
    if (row < 0 || row >= int(lines.size())) return MISSING;
    const std::string& line = lines[size_t(row)];
    return col >= 0 && col < int(line.size()) ? line[size_t(col)] : MISSING;
}

// Returns 0 for a character that is not a wall, which the obstacle pass uses as its test: 'y'
// gives a wall of strength 3, while '5' places nothing there.
int wallStrength(char ch) {
    switch (ch) {
        case 'x': return 1;
        case 'X': return 2;
        case 'y': return 3;
        case 'Y': return 4;
        case 'z': return 5;
        case 'Z': return 6;
        default: return 0;
    }
}

// What the neighbour of a two-cell tile contributes.
struct Description {
    int colorID = -1;  // -1: drawn by weight
    bool caged = false;
    bool iced = false;
    bool movable = true;
};

// Characters without a case here keep the defaults: random colour, movable, neither caged nor
// iced.
Description describe(char ch) {
    Description d;
    if (ch >= '0' && ch <= '5') d.colorID = ch - '0';
    else if (ch == 'd') d.colorID = 0;
    else if (ch == '@') d.caged = true;
    else if (ch == 'i') d.iced = true;
    else if (ch == 'a') d.movable = false;
    return d;
}
}  // namespace

char LevelCreator::layoutCharAt(int col, int row) const { return at(_levelParams->layoutArray(), col, row); }

void LevelCreator::createLevel() {
    using game::settings::ScreenResolution;
    Board& board = *_board;
    grid::Grid& g = board.grid();

    // 1. Colour shares: the level's own list, for every draw of the level.
    board.setColorIDProbabilities(&_levelParams->powerupData().colorIDProbabilities());

    // 2. Grid size.
    const int cols = int(_levelParams->gridCols());
    const int rows = int(_levelParams->gridRows());
    g.properties().cols = cols;
    g.properties().rows = rows;
    // The quotient is cut to whole pixels: 600 pixels shared by 9 give 66, not 66.67. Glass and
    // ice seeds below receive this same diameter.
    g.properties().tileDiameter = double(int((ScreenResolution::WIDTH - 2 * grid::GridProperties::LEFT_GAP) / rows));
    const double diameter = g.properties().tileDiameter;

    // 3. Cells.
    for (int c = 0; c < cols; ++c) {
        g.gridCells().emplace_back();
        for (int r = 0; r < rows; ++r) {
            // Only '#' makes a cell unplayable at this point. Such cells still exist in the
            // matrix, so column and row indices stay aligned with the layout.
            g.gridCells().back().push_back(std::make_unique<grid::GridCell>(c, r, layoutCharAt(c, r) != '#'));
        }
    }

    // 4. Glass under every cell of the rows the glass layout covers.
    const auto& glassLines = _levelParams->glassLayoutArray();
    // Limits the pass to rows present in both the glass layout and the grid; rows below get no
    // glass object.
    const int glassRows = std::min(int(glassLines.size()), rows);
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < glassRows; ++r) {
            const char ch = at(glassLines, c, r);
            auto glass = std::make_shared<tiles::GlassSpace>();
            glass->setCol(c);
            glass->setRow(r);
            // Within a covered row, a cell without 's' or 'S' still gets a glass object, with
            // strength 0.
            glass->setStrength(ch == 's' ? 1 : ch == 'S' ? 2 : 0);
            glass->setTileDiameter(diameter);
            glass->setEventBus(_eventBus);
            // Called once address, strength, diameter and event bus are set, and before the board
            // receives the object.
            glass->initialize();
            board.addGlassTile(glass);
        }
    }

    // 5. Ice seeds and obstacles.
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            if (!g.getPlayableGridSpaceAt(c, r) || g.getTileAt(c, r)) continue;
            const char ch = layoutCharAt(c, r);
            // An ice environment reports itself unplayable, so once it is attached to the cell the
            // later regular pass skips that cell.
            if (ch == 'I') board.addEnviroment(std::make_shared<grid::IceEnviroment>(c, r, diameter));
            else if (ch == 'b') board.addBaddieTile(c, r, 1);
            else if (ch == 'B') board.addBaddieTile(c, r, 2);
            else if (ch == 'c') board.addBaddieTile(c, r, 3);
            else if (ch == 'g') board.addMagicGemTile(c, r, 1);
            else if (ch == 'G') board.addMagicGemTile(c, r, 2);
            else if (ch == 'h') board.addBlackHoleTile(c, r, 1);
            else if (ch == 'H') board.addBlackHoleTile(c, r, 2);
            else if (int s = wallStrength(ch)) board.addDestructibleWallTile(c, r, 1, false, s);
        }
    }

    // 6. Explicitly placed tiles, in file order.
    placeSpecificTiles();

    // 7. Regular tiles in every playable cell still without a tile.
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            // Skips cells filled by obstacles, listed tiles or the second half of a two-cell tile.
            // Since columns run left to right and rows top down, a '=' or '|' is handled before
            // the neighbour it covers.
            if (!g.getPlayableGridSpaceAt(c, r) || g.getTileAt(c, r)) continue;
            placeRegularTile(c, r, layoutCharAt(c, r));
        }
    }

    // 8. Cage and ice marks over every cell.
    const auto& marks = _levelParams->extraPropertiesSpacesLayoutArray();
    // The marks need their tiles in place, so this follows all placement. Positions the marks
    // layout does not cover read as MISSING and change nothing.
    if (!marks.empty()) {
        for (int c = 0; c < cols; ++c) {
            for (int r = 0; r < rows; ++r) {
                const char ch = at(marks, c, r);
                if (ch == '@') board.cageTileAt(c, r);
                else if (ch == 'i') board.iceTileAt(c, r, false);
            }
        }
    }
}

void LevelCreator::placeRegularTile(int col, int row, char ch) {
    Board& board = *_board;
    // These two characters leave a playable cell empty on purpose.
    if (ch == ' ' || ch == '`') return;
    if (ch >= '0' && ch <= '5') {
        board.addRegularTile(col, row, ch - '0');
    } else if (ch == 'd') {
        board.addRegularTile(col, row, 0);
    } else if (ch == 'a') {
        // After the colour and the 0 come size, vertical, movable, caged and iced, as the two-cell
        // call below shows. So 'a' gives a single tile that cannot move, '@' a caged one and 'i'
        // an iced one.
        board.addRegularTile(col, row, board.randomTileColorID(), 0, 1, false, false);
    } else if (ch == '@') {
        board.addRegularTile(col, row, board.randomTileColorID(), 0, 1, false, true, true);
    } else if (ch == 'i') {
        board.addRegularTile(col, row, board.randomTileColorID(), 0, 1, false, true, false, true);
    } else if (ch == ',') {
        auto& rnd = zintaro::utils::GameRandom::rules();
        const int size = rnd.next01() < 0.5 ? 1 : 2;
        // Drawn even when the size is 1, so each ',' uses both draws whatever the outcome, and the
        // colour is drawn after them.
        const bool vertical = rnd.next01() < 0.5;
        board.addRegularTile(col, row, board.randomTileColorID(), 0, size, vertical);
    } else if (ch == '=' || ch == '|') {
        const bool vertical = ch == '|';
        const int cols = int(_levelParams->gridCols());
        const int rows = int(_levelParams->gridRows());
        // In the last column for '=' or the last row for '|' there is no neighbour to read, so the
        // default description applies.
        const bool hasNeighbour = vertical ? row + 1 < rows : col + 1 < cols;
        Description d;
        // The covered cell's character sets the whole tile's traits: "=3" gives a horizontal tile
        // of colour 3, and '|' above '@' a vertical caged tile of random colour.
        if (hasNeighbour) d = describe(vertical ? layoutCharAt(col, row + 1) : layoutCharAt(col + 1, row));
        // A colour is drawn only if the neighbour names none, so a fixed colour uses up no draw.
        const int colorID = d.colorID >= 0 ? d.colorID : board.randomTileColorID();
        board.addRegularTile(col, row, colorID, 0, 2, vertical, d.movable, d.caged, d.iced);
    } else {
        // Takes every character not handled above, MISSING included.
        board.addRegularTile(col, row, board.randomTileColorID());
    }
}

void LevelCreator::placeSpecificTiles() {
    Board& board = *_board;
    grid::Grid& g = board.grid();
    for (const auto& info : _levelParams->specificTiles()) {
        int col = info.col;
        int row = info.row;
        // One -1 is enough to have both coordinates drawn; the other given value is then ignored.
        if (col == -1 || row == -1) {
            for (int attempt = 0; attempt < 99; ++attempt) {
                col = g.randomCol();
                row = g.randomRow();
                // Stops at the first playable cell without a tile, which also keeps drawn
                // positions off the obstacles and earlier listed tiles.
                if (g.getPlayableGridSpaceAt(col, row) && !g.getTileAt(col, row)) break;
            }
        }
        int colorID = info.tileColorID;
        // Resolved before the kind is chosen, so a baddie record with -1 also takes a colour draw
        // although it does not use the colour.
        if (colorID == -1) colorID = board.randomTileColorID();
        if (info.isBaddie) board.addBaddieTile(col, row, 1);  // the record names no strength: the weakest mask
        else if (info.isDivisible) board.addDivisibleTile(col, row, info.tileSize, info.isVertical, colorID);
        else board.addRegularTile(col, row, colorID);
    }
}

}  // namespace zintaro::gameplay::board::level
