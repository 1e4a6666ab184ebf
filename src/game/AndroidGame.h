#pragma once
// The device's game object: the game object plus the device services (push
// notifications, the ad mediator, local notifications, game services and the
// coin-purchase director).
#include "zintaro/game/Game.h"

namespace game {

class AndroidGame : public zintaro::game::Game {
public:
    using Game::Game;
    ~AndroidGame() override;

    // The device step: the push manager, the ad mediator (handed to the
    // global game data), local notifications where the device has them, the
    // game-service manager's start; then the game object's own step.
    void initialize() override;
    // The game object's start, then the purchase director.
    void start() override;
    void destroy() override;
};

}  // namespace game
