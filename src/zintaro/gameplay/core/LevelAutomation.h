#pragma once
#include <optional>

#include "platform/data/Value.h"
#include "platform/events/Event.h"
#include "platform/runtime/BoardCells.h"

namespace core::eventbus {
class IQovEventBus;
}
namespace platform::scene {
class DisplayObject;
}
namespace zintaro::gameplay::board {
class Board;
}
namespace zintaro::gameplay::board::tiles {
class Tile;
}
namespace zintaro::gameplay::view::board {
class BoardView;
}
namespace zintaro::gameplay::view::fue {
class FueView;
}

namespace zintaro::gameplay::core {

// Play automation for the level on screen (owned by the game panel):
// - answers a script's `cell C R` through platform::runtime::BoardCells: the
//   cell's centre on the stage, once the level's fade-in is over, the board is
//   at rest, the level in play, no panel lies over the game panel, no closed
//   tutorial bubble is still shrinking over the board and a tutorial
//   instruction that has come takes taps (0.6 s after it came);
// - writes "move" {cell: {col, row}, groupSize, score, movesLeft} to the
//   play-automation event file for every tap the board took, once the move is
//   over (the level's end included when the tap ended it); a tap the board
//   refused writes nothing.
class LevelAutomation {
public:
    LevelAutomation(board::Board* board, view::board::BoardView* boardView, const platform::scene::DisplayObject* panel,
                    const view::fue::FueView* fueView, ::core::eventbus::IQovEventBus* bus);
    ~LevelAutomation();
    LevelAutomation(const LevelAutomation&) = delete;
    LevelAutomation& operator=(const LevelAutomation&) = delete;

    // What a tap on the tile would make of a move, measured before the board
    // gets it (the tap changes the board); none while no tap can be taken.
    std::optional<platform::data::Value> measureTap(board::tiles::Tile& tile) const;
    // The board took the tap measured: its move is written once it is over.
    void tapTaken(platform::data::Value move);
    // Once per frame: writes the move when it is over.
    void frame();
    void levelCreated() { _levelCreated = true; }
    // The game panel's fade-in is over (the goal banner opens now, or the tutorial starts).
    void levelShown() { _levelShown = true; }
    void dispose();

    // The size of what a tap on the tile clears: the powerup's area, the
    // colour group (1 for a caged tile), or 0 for a tile that takes no taps.
    static int tapGroupSize(board::Board& board, board::tiles::Tile& tile);
    platform::runtime::BoardCells::Answer locate(int col, int row, float& stageX, float& stageY) const;

private:
    void onLevelCompleted(platform::events::Event& event);
    void flush();

    board::Board* _board;
    view::board::BoardView* _boardView;
    const platform::scene::DisplayObject* _panel;
    const view::fue::FueView* _fueView;
    ::core::eventbus::IQovEventBus* _bus;
    std::optional<platform::data::Value> _pending;
    bool _levelCreated = false;
    bool _levelShown = false;
    bool _levelEnded = false;
};

}  // namespace zintaro::gameplay::core
