#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zintaro::gameplay::view::fue {

// What an instruction does to the board and the HUD, through the board view.
enum class FueStep {
    LiftGroup,       // the group holding the tile at (col, row) goes above the overlay
    MetersUp,        // the powerup meters go above the overlay
    MetersBack,      // the powerup meters go back below it
    MasksUp,         // every mask still on the board goes above it
    TilesBack,       // every tile view goes back to the board's layers
    EdgePowerupsUp,  // the row/column powerup tiles on the board's edges go above it
    Picture,         // the narrator shows the row's picture
};

struct FueInstructionStep {
    FueStep kind;
    int col = 0, row = 0;
};

// An arrow's anchor in design pixels: x = x0 + xPerTile x d, y = y0 + yPerTile x d
// (d: the board's tile diameter), and its rotation in radians.
struct FueInstructionArrow {
    double x0 = 0, xPerTile = 0, y0 = 0, yPerTile = 0;
    double rotation = 0;
};

struct FueInstructionPicture {
    std::string_view name;
    double x = 0, y = 0, scale = 1, rotation = 0;
};

// One instruction view's content. Positions are design pixels of the
// 480 x 740 canvas; the views pass them in texture pixels.
struct FueInstructionRow {
    int32_t id = 0;
    // The view's class name.
    std::string_view view;
    // The string-table id of the text, or empty for the fixed text shown in every locale.
    std::string_view textId;
    std::string_view fixedText;
    // The bubble's centre (the text sits 2 pixels lower).
    double bubbleX = 0, bubbleY = 0;
    double delay = 0;
    bool scrim = false;
    bool tapToClose = false;
    bool closeOnMove = false;
    bool nextLevelOnClose = false;
    std::vector<FueInstructionArrow> arrows;
    bool arrowsAfterSteps = false;
    bool stepsBeforeText = false;
    std::optional<FueInstructionPicture> picture;
    std::vector<FueInstructionStep> steps;
};

// The rows of the 24 instruction views.
class FueInstructionTable {
public:
    static const std::vector<FueInstructionRow>& rows();
    // The row of an id that has a view of its own, or null.
    static const FueInstructionRow* row(int32_t id);
};

}  // namespace zintaro::gameplay::view::fue
