#pragma once

namespace zintaro::game::settings::levels {
class LevelParams;
}
namespace core::eventbus {
class IQovEventBus;
}

namespace zintaro::gameplay::board {
class Board;
}

namespace zintaro::gameplay::board::level {

// Turns one level's parameters into the contents of the board's grid, in a
// fixed order of passes (each pass column by column, rows top down), through
// the board's placement operations.
class LevelCreator {
public:
    LevelCreator(Board* board, game::settings::levels::LevelParams* levelParams, ::core::eventbus::IQovEventBus* bus)
        : _levelParams(levelParams), _board(board), _eventBus(bus) {}

    void createLevel();
    void dispose() {
        _levelParams = nullptr;
        _board = nullptr;
        _eventBus = nullptr;
    }

private:
    char layoutCharAt(int col, int row) const;
    void placeRegularTile(int col, int row, char ch);
    void placeSpecificTiles();

    game::settings::levels::LevelParams* _levelParams;
    Board* _board;
    ::core::eventbus::IQovEventBus* _eventBus;
};

}  // namespace zintaro::gameplay::board::level
