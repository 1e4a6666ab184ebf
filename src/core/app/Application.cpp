#include "core/app/Application.h"

#include <algorithm>
#include <cmath>

#include "core/game/IGame.h"
#include "platform/runtime/Clock.h"

namespace core::app {

void Application::applyMainLoopParameters(const ApplicationMainLoopParameters& parameters) {
    TICKS_PER_SECOND = parameters.ticksPerSecond();
    SKIP_TIME = parameters.skipTime();
    MAX_FRAME_SKIP = parameters.maxFrameSkip();
    USE_SIMPLE_GAME_LOOP = parameters.useSimpleGameLoop();
    DT_FOR_SIMPLE_GAME_LOOP = parameters.dtForSimpleGameLoopMode();
}

void Application::startGameLoop(game::IGame* game) {
    _game = game;
    _nextGameTick = double(platform::runtime::clock().nowMs()) + SKIP_TIME;
}

void Application::stopGameLoop() { _game = nullptr; }

void Application::onEnterFrame() {
    game::IGame* game = _game;
    if (!game) return;
    const double now = double(platform::runtime::clock().nowMs());
    if (game->isPaused()) _nextGameTick = now;
    if (USE_SIMPLE_GAME_LOOP) {
        game->updateLogic(DT_FOR_SIMPLE_GAME_LOOP);
        game->render(1);
        return;
    }
    const double lag = now - _nextGameTick;
    const int64_t steps = std::min<int64_t>(int64_t(std::floor(lag / SKIP_TIME)), MAX_FRAME_SKIP);
    if (lag > 0 && steps > 0) {
        for (int64_t i = 0; i < steps; ++i) {
            game->updateLogic(SKIP_TIME);
            _nextGameTick += SKIP_TIME;
        }
        if (_nextGameTick + SKIP_TIME < now) _nextGameTick = now;  // the backlog beyond the steps is dropped
    }
    game->render((now + SKIP_TIME - _nextGameTick) / SKIP_TIME);
}

}  // namespace core::app
