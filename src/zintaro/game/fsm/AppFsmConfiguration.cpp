/*
 * Builds the graph of the app machine: one object for each state, all sharing one context, and the
 * directed edges between them. Three states come from the factories, while level select is made
 * directly, so a subclass cannot replace it through a factory. The same shared pointers go to
 * addState() and addTransition(), so the edges join the registered objects.
 */
#include "zintaro/game/fsm/AppFsmConfiguration.h"

#include "zintaro/game/fsm/states/GameState.h"
#include "zintaro/game/fsm/states/InitializeState.h"
#include "zintaro/game/fsm/states/IntroState.h"
#include "zintaro/game/fsm/states/LevelSelectState.h"

namespace zintaro::game::fsm {

AppFsmConfiguration::AppFsmConfiguration(core::app::IApplicationContext& context) : context(context) {}

void AppFsmConfiguration::initialize() {
    // The flag is set before the factories run, so a repeated call, even one made from inside a
    // factory, cannot add a second set of states.
    if (_initialized) return;
    _initialized = true;
    std::shared_ptr<core::fsm::IState> initializeState = createInitializeState();
    std::shared_ptr<core::fsm::IState> introState = createIntroState();
    auto levelSelectState = std::make_shared<states::LevelSelectState>(states::LevelSelectState::Name, context);
    std::shared_ptr<core::fsm::IState> gameState = createGameState();

    addState(initializeState);
    addState(introState);
    addState(levelSelectState);
    addState(gameState);

    // Edges are one-way, so a pair that moves in both directions needs two entries. None leads
    // into the initialize state, and the title reaches the game state only through level select.
    addTransition(initializeState, introState);
    addTransition(introState, levelSelectState);
    addTransition(levelSelectState, introState);
    addTransition(levelSelectState, gameState);
    addTransition(gameState, levelSelectState);
    addTransition(gameState, gameState);
    addTransition(initializeState, gameState);
    addTransition(initializeState, levelSelectState);

    setInitialState(initializeState);
}

std::shared_ptr<core::fsm::IState> AppFsmConfiguration::createInitializeState() {
    return std::make_shared<states::InitializeState>(states::InitializeState::Name, context);
}

std::shared_ptr<core::fsm::IState> AppFsmConfiguration::createIntroState() {
    return std::make_shared<states::IntroState>(states::IntroState::Name, context);
}

std::shared_ptr<core::fsm::IState> AppFsmConfiguration::createGameState() {
    return std::make_shared<states::GameState>(states::GameState::Name, context);
}

}  // namespace zintaro::game::fsm
