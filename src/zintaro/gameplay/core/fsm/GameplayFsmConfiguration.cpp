/*
 * Builds the state graph of one level's gameplay, with the same context reference given to each
 * state.
 */
#include "zintaro/gameplay/core/fsm/GameplayFsmConfiguration.h"

#include <memory>

#include "core/app/IApplicationContext.h"
#include "zintaro/gameplay/core/fsm/states/CreationGameplayState.h"
#include "zintaro/gameplay/core/fsm/states/GameendState.h"
#include "zintaro/gameplay/core/fsm/states/GameplayState.h"
#include "zintaro/gameplay/core/fsm/states/PausedState.h"

namespace zintaro::gameplay::core::fsm {

GameplayFsmConfiguration::GameplayFsmConfiguration(::core::app::IApplicationContext& context) {
    // Wraps the pointer without taking ownership, so the context must outlive the states; the
    // paused and ended states read it back in their enter().
    const auto data = platform::data::Value::ref<::core::app::IApplicationContext>(&context);
    auto creation = std::make_shared<states::CreationGameplayState>(data);
    auto playing = std::make_shared<states::GameplayState>(data);
    auto paused = std::make_shared<states::PausedState>(data);
    auto ended = std::make_shared<states::GameendState>(data);
    addState(creation);
    addState(playing);
    addState(paused);
    addState(ended);
    // Each pair holds in one direction, so pausing and resuming need two entries. There is none
    // from paused to ended.
    addTransition(creation, playing);
    addTransition(playing, paused);
    addTransition(paused, playing);
    addTransition(playing, ended);
    addTransition(ended, creation);
    addTransition(ended, playing);
    setInitialState(creation);
}

}  // namespace zintaro::gameplay::core::fsm
