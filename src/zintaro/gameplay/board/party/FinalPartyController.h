#pragma once
#include <array>
#include <cstdint>

#include "platform/events/EventDispatcher.h"

namespace core::sounds {
class ISoundManager;
}
namespace zintaro::gameplay::board {
class Board;
}
namespace zintaro::gameplay::board::tiles {
class Tile;
}

namespace zintaro::gameplay::board::party {

// The party after a win: every move left becomes a party bomb on a random
// tile, one after another with shortening waits counted in logic time; then
// LEVEL_COMPLETE_PARTY_ENDED.
class FinalPartyController : public platform::events::EventDispatcher {
public:
    static constexpr std::array<double, 4> POST_GAME_PARTY_MOVE_DELAYS = {0.5, 0.4, 0.3, 0.25};
    static constexpr int32_t PARTY_TILE_DRAWS = 20;
    static constexpr double BOMB_START_X = 66;
    static constexpr double BOMB_START_Y = 80;

    FinalPartyController(Board* board, ::core::sounds::ISoundManager* soundManager)
        : _board(board), _soundManager(soundManager) {}

    void startPostGameParty();
    void updateLogic(double dt);
    bool isRunning() const { return _timeUntilMakeNextPartyMove >= 0; }
    int32_t bombsMade() const { return _numPostGamePartyBombTilesConverted; }
    void destroy();

private:
    void makePartyMove();
    void makeRandomTileIntoPartyBomb();

    double _timeUntilMakeNextPartyMove = -1;
    int32_t _numPostGamePartyBombTilesConverted = 0;
    Board* _board;
    ::core::sounds::ISoundManager* _soundManager;
};

}  // namespace zintaro::gameplay::board::party
