#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/fsm/State.h"

namespace zintaro::gameplay::board::goals {
class Goal;
}

namespace zintaro::gameplay::core::fsm::states {

// The board has ended the level. Entered, it counts the completion, opens the
// end-of-level panel with the goal and the reason and, when the goal is done,
// asks for the level's score to be saved and opens the rate-game popup after
// the levels that ask for a rating.
class GameendState : public ::core::fsm::State {
public:
    static constexpr std::string_view Name = "gameplay.GameendState";

    explicit GameendState(platform::data::Value data = {}) : State(std::string(Name), std::move(data)) {}

    void enter() override;
    void dispose() override;

    // Set by the gameplay controller just before the machine enters the state.
    board::goals::Goal* goal = nullptr;
    // A LevelCompleteReasons text; none when the tutorial ended the level.
    std::optional<std::string> gameoverReason;
};

}  // namespace zintaro::gameplay::core::fsm::states
