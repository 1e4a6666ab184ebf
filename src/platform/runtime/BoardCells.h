#pragma once
#include <functional>

namespace platform::runtime {

// The board of the level on screen, as a script's `cell C R` step needs it:
// where the centre of a cell lies (stage pixels) and whether the board takes
// a tap now. The game installs a locator while a level is on screen.
class BoardCells {
public:
    enum class Answer {
        NoBoard,     // no level on screen (yet)
        Busy,        // the board is moving, the level still fading in, or a tutorial bubble just come or closing: try again later
        Covered,     // a panel lies over the level (a goal banner, a popup): try again later
        Ended,       // the level is over: try again later (a next level may come)
        OutOfBoard,  // no such cell on this board
        Ready,       // (x, y) is the cell's centre and a tap there reaches the board
    };
    using Locator = std::function<Answer(int col, int row, float& stageX, float& stageY)>;

    // The locator of `owner` replaces any other.
    static void install(const void* owner, Locator locator);
    // Removes the locator when `owner` installed it.
    static void uninstall(const void* owner);
    static Answer locate(int col, int row, float& stageX, float& stageY);
};

}  // namespace platform::runtime
