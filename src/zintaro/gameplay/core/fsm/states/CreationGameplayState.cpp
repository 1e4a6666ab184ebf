/*
 * Passes the machine on to the running state from within its own entry; without a machine it does
 * nothing more.
 */
#include "zintaro/gameplay/core/fsm/states/CreationGameplayState.h"

#include "core/fsm/IFSM.h"
#include "zintaro/gameplay/core/fsm/states/GameplayState.h"

namespace zintaro::gameplay::core::fsm::states {

void CreationGameplayState::enter() {
    State::enter();
    if (auto* machine = fsm()) machine->goToState(GameplayState::Name);
}

}  // namespace zintaro::gameplay::core::fsm::states
