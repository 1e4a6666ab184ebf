#pragma once
#include <string_view>

#include "core/fsm/State.h"

namespace zintaro::gameplay::core::fsm::states {

// The level is being played. The name is the same text as the app machine's
// game state; the two machines never see each other's requests.
class GameplayState : public ::core::fsm::State {
public:
    static constexpr std::string_view Name = "GamePlayState";

    explicit GameplayState(platform::data::Value data = {}) : State(std::string(Name), std::move(data)) {}
};

}  // namespace zintaro::gameplay::core::fsm::states
