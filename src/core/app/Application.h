#pragma once
// The fixed-step main loop: on every frame the game's logic runs in whole
// steps of SKIP_TIME ms (at most MAX_FRAME_SKIP per frame, a larger backlog
// is dropped), then the game renders once with the factor
// (now + SKIP_TIME - next tick time) / SKIP_TIME, which the views clamp.
// Times come from platform::runtime::clock().
#include <cstdint>

#include "core/app/ApplicationMainLoopParameters.h"

namespace core::game {
class IGame;
}

namespace core::app {

class Application {
public:
    static inline int32_t TICKS_PER_SECOND = 30;
    static inline int32_t SKIP_TIME = 33;
    static inline int32_t MAX_FRAME_SKIP = 8;
    static inline bool USE_SIMPLE_GAME_LOOP = false;
    static inline double DT_FOR_SIMPLE_GAME_LOOP = 33;

    // Copies the parameters into the statics above.
    static void applyMainLoopParameters(const ApplicationMainLoopParameters& parameters);

    // Starts driving the game (not owned): the first step falls due SKIP_TIME from now.
    void startGameLoop(game::IGame* game);
    void stopGameLoop();
    bool isGameLoopRunning() const { return _game != nullptr; }

    // The per-frame handler.
    void onEnterFrame();

    double nextGameTick() const { return _nextGameTick; }

private:
    game::IGame* _game = nullptr;
    double _nextGameTick = 0;
};

}  // namespace core::app
