/*
 * Ties one gameplay controller to each stay in the state: enter() builds it for the current level,
 * ticks and renders are forwarded to it, and exit() or dispose() moves it into leaveLevel(). A
 * seed set by seedNextLevel() waits in a function-local static until an entry that finds its level
 * uses it up.
 */
#include "zintaro/game/fsm/states/GameState.h"

#include "core/app/IApplicationContext.h"
#include "platform/log/Log.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/core/GameplayController.h"
#include "zintaro/utils/GameRandom.h"

namespace zintaro::game::fsm::states {

namespace {
std::optional<uint64_t>& nextSeed() {
    static std::optional<uint64_t> seed;
    return seed;
}
}  // namespace

// A level still played when the app ends goes at once: no handler of it is
// running then, and a later loop turn would come after the animation clock is gone.
GameState::~GameState() {
    if (!_gameplay) return;
    _gameplay->dispose();
    _gameplay.reset();
}

void GameState::seedNextLevel(std::optional<uint64_t> seed) { nextSeed() = seed; }

void GameState::leaveLevel(std::shared_ptr<gameplay::core::GameplayController> gameplay) {
    // Moving the pointer out leaves _gameplay null, so a dispose() after exit() ends here and the
    // controller is disposed once.
    if (!gameplay) return;
    gameplay->dispose();
    gameplay::core::GameplayController::release(std::move(gameplay));
}

void GameState::enter() {
    AppState::enter();
    auto* info = settings::DataAccessor::instance().getCurrentLevelInfo();
    // On this path _gameplay stays null, so ticks and renders do nothing, and a waiting seed is
    // kept for a later entry.
    if (!info || !info->params) {
        platform::log::error("app", "level " + std::to_string(settings::DataAccessor::instance().currentLevel()) +
                                        " is not in the level catalogue: no level is shown");
        return;
    }
    _gameplay = std::make_shared<gameplay::core::GameplayController>(*context());
    _gameplay->initialize();
    // The exchange empties the slot, so a seed serves one level. Seeding after initialize() keeps
    // random draws made there from shifting the stream that startLevel() uses.
    if (const std::optional<uint64_t> seed = std::exchange(nextSeed(), std::nullopt)) utils::GameRandom::seedDefaults(*seed);
    _gameplay->startLevel(info->params.get());
}

void GameState::exit() {
    leaveLevel(std::move(_gameplay));
    AppState::exit();
}

void GameState::dispose() {
    leaveLevel(std::move(_gameplay));
    AppState::dispose();
}

void GameState::updateLogic(double dt) {
    // The local copy keeps the controller alive until the call returns, even if something inside
    // it leaves the level and clears _gameplay.
    if (auto gameplay = _gameplay) gameplay->updateLogic(dt);
}

void GameState::render(double factor) {
    if (auto gameplay = _gameplay) gameplay->render(factor);
}

}  // namespace zintaro::game::fsm::states
