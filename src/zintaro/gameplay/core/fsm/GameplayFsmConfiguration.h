#pragma once
#include "core/fsm/BaseFSMConfiguration.h"

namespace core::app {
class IApplicationContext;
}

namespace zintaro::gameplay::core::fsm {

// The gameplay machine "GameplayFms" of one level: creation (initial),
// running ("GamePlayState"), paused and ended, each with the application
// context as its data, and the transitions creation to running, running to
// paused, paused to running, running to ended, ended to creation and ended to
// running.
class GameplayFsmConfiguration : public ::core::fsm::BaseFSMConfiguration {
public:
    static constexpr const char* FSM_NAME = "GameplayFms";

    explicit GameplayFsmConfiguration(::core::app::IApplicationContext& context);
};

}  // namespace zintaro::gameplay::core::fsm
