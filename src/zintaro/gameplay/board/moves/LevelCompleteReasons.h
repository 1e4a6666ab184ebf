#pragma once
#include <string_view>

namespace zintaro::gameplay::board::moves {

// Why a level ended (the board's game-over reason).
class LevelCompleteReasons {
public:
    LevelCompleteReasons() = delete;
    static constexpr std::string_view GAMEOVER_REASON_MOVES_EMPTY = "GAMEOVER_REASON_MOVES_EMPTY";
    static constexpr std::string_view GAMEOVER_REASON_NO_MATCHABLE_TILES = "GAMEOVER_REASON_NO_MATCHABLE_TILES";
    static constexpr std::string_view GAMEOVER_REASON_WIN = "GAMEOVER_REASON_WIN";
};

}  // namespace zintaro::gameplay::board::moves
