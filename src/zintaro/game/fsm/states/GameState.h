#pragma once
// The playing of a level: each entry makes a gameplay controller for the
// current level (its board, gameplay machine and game panel) and starts the
// level; ticks and renders pass through to it while the state is current;
// exit disposes it, so every level played gets a new one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "zintaro/game/fsm/states/AppState.h"

namespace zintaro::gameplay::core {
class GameplayController;
}

namespace zintaro::game::fsm::states {

class GameState : public AppState {
public:
    static constexpr const char* Name = "GamePlayState";

    GameState(std::string name, core::app::IApplicationContext& context) : AppState(std::move(name), context) {}
    ~GameState() override;

    void enter() override;
    void exit() override;
    void dispose() override;

    void updateLogic(double dt);
    void render(double factor);

    // The controller of the level being played (null outside the state).
    gameplay::core::GameplayController* gameplay() const { return _gameplay.get(); }

    // Play automation (`--seed S`): the rules' random stream of the next level
    // to start is seeded just before its board is built, so the board is the
    // one the board simulator builds for the same level and seed.
    static void seedNextLevel(std::optional<uint64_t> seed);
    // Disposes a level's controller; it is freed on a later loop turn, as the
    // request to leave may come from its own handlers.
    static void leaveLevel(std::shared_ptr<gameplay::core::GameplayController> gameplay);

private:
    std::shared_ptr<gameplay::core::GameplayController> _gameplay;
};

}  // namespace zintaro::game::fsm::states
