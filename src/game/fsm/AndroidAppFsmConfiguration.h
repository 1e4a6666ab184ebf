#pragma once
// The device build's app state machine: the device's initialize, title and
// game states under the base names.
#include "zintaro/game/fsm/AppFsmConfiguration.h"

namespace game::fsm {

class AndroidAppFsmConfiguration : public zintaro::game::fsm::AppFsmConfiguration {
public:
    using AppFsmConfiguration::AppFsmConfiguration;

protected:
    std::shared_ptr<core::fsm::IState> createInitializeState() override;
    std::shared_ptr<core::fsm::IState> createIntroState() override;
    std::shared_ptr<core::fsm::IState> createGameState() override;
};

}  // namespace game::fsm
