#pragma once
#include <string_view>

#include "core/fsm/State.h"

namespace zintaro::gameplay::core::fsm::states {

// The initial state of a level's gameplay machine: its entry moves the
// machine on to the running state at once, so the machine is running when its
// creation returns.
class CreationGameplayState : public ::core::fsm::State {
public:
    static constexpr std::string_view Name = "gameplay.CreationGameplayState";

    explicit CreationGameplayState(platform::data::Value data = {}) : State(std::string(Name), std::move(data)) {}
    void enter() override;
};

}  // namespace zintaro::gameplay::core::fsm::states
