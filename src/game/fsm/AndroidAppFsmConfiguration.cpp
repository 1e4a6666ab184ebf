/*
 * Overrides three factory methods of the base configuration so that each returns a newly made
 * device state, built on the inherited context.
 */
#include "game/fsm/AndroidAppFsmConfiguration.h"

#include "game/fsm/AndroidGameState.h"
#include "game/fsm/AndroidInitializeState.h"
#include "game/fsm/AndroidIntroState.h"
#include "zintaro/game/fsm/states/IntroState.h"

namespace game::fsm {

std::shared_ptr<core::fsm::IState> AndroidAppFsmConfiguration::createInitializeState() {
    return std::make_shared<AndroidInitializeState>(AndroidInitializeState::Name, context);
}

std::shared_ptr<core::fsm::IState> AndroidAppFsmConfiguration::createIntroState() {
    // AndroidIntroState declares no name of its own, so the base title's constant names it.
    return std::make_shared<AndroidIntroState>(zintaro::game::fsm::states::IntroState::Name, context);
}

std::shared_ptr<core::fsm::IState> AndroidAppFsmConfiguration::createGameState() {
    return std::make_shared<AndroidGameState>(AndroidGameState::Name, context);
}

}  // namespace game::fsm
