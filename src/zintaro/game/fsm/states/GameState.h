#pragma once
// The playing of a level: entry builds the level of the current index, ticks
// and renders pass through to it while the state is current, and exit takes
// it down.
#include <string>

#include "zintaro/game/fsm/states/AppState.h"

namespace zintaro::game::fsm::states {

class GameState : public AppState {
public:
    static constexpr const char* Name = "GamePlayState";

    GameState(std::string name, core::app::IApplicationContext& context) : AppState(std::move(name), context) {}

    void enter() override;
    void exit() override;
    void dispose() override;

    void updateLogic(double dt);
    void render(double factor);
};

}  // namespace zintaro::game::fsm::states
