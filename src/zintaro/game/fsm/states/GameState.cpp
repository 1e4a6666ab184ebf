#include "zintaro/game/fsm/states/GameState.h"

#include "platform/log/Log.h"

namespace zintaro::game::fsm::states {

void GameState::enter() {
    AppState::enter();
    // Until the level screen is built, a chosen level shows nothing.
    platform::log::info("app", "the level screen is not built yet: the level is not shown");
}

void GameState::exit() { AppState::exit(); }

void GameState::dispose() { AppState::dispose(); }

void GameState::updateLogic(double) {}

void GameState::render(double) {}

}  // namespace zintaro::game::fsm::states
