/*
 * Carries scene events from the GUI to two different state machines. Three of the handlers go
 * through request(), which dispatches an event whose type is the wanted gameplay state's name; the
 * level-select handler dispatches an app-level event instead. The bus is looked up through the
 * context at each use and never stored. After dispose() the context is null, so the handlers and a
 * further initialize() do nothing.
 */
#include "zintaro/gameplay/core/GameplayGuiEventsHandler.h"

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "zintaro/game/fsm/AppFsmChangeStateEvent.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/core/GameplayController.h"
#include "zintaro/gameplay/core/events/GameplayFSMStateChangeEvent.h"
#include "zintaro/gameplay/core/GuiEvent.h"
#include "zintaro/gameplay/core/fsm/states/GameendState.h"
#include "zintaro/gameplay/core/fsm/states/GameplayState.h"
#include "zintaro/gameplay/core/fsm/states/PausedState.h"

namespace zintaro::gameplay::core {

using gameplay::core::GuiEvent;

namespace {
::core::eventbus::IQovEventBus* busOf(::core::app::IApplicationContext* context) {
    return context ? context->getRealization<::core::eventbus::IQovEventBus>() : nullptr;
}
}  // namespace

GameplayGuiEventsHandler::GameplayGuiEventsHandler(::core::app::IApplicationContext* context, GameplayController* gameplay)
    : _context(context), _gameplay(gameplay) {}

GameplayGuiEventsHandler::~GameplayGuiEventsHandler() { dispose(); }

void GameplayGuiEventsHandler::initialize() {
    auto* bus = busOf(_context);
    // A repeated call stops here, so the handlers are not registered twice. Without a bus the flag
    // stays false, and a later call can still subscribe.
    if (!bus || _listening) return;
    _listening = true;
    bus->addSceneEventListener(GuiEvent::PauseButtonActivated, this, &GameplayGuiEventsHandler::onPause);
    bus->addSceneEventListener(GuiEvent::ResumeButtonActivated, this, &GameplayGuiEventsHandler::onResume);
    bus->addSceneEventListener(GuiEvent::GameendButtonActivated, this, &GameplayGuiEventsHandler::onGameend);
    bus->addSceneEventListener(GuiEvent::GameplayLevelSelectPanel, this, &GameplayGuiEventsHandler::onLevelSelect);
}

void GameplayGuiEventsHandler::dispose() {
    if (_listening) {
        // Each removal names the same type, object and method as its registration in initialize().
        // A listener added there needs its counterpart here, or the bus could still call a
        // destroyed handler.
        if (auto* bus = busOf(_context)) {
            bus->removeSceneEventListener(GuiEvent::PauseButtonActivated, this, &GameplayGuiEventsHandler::onPause);
            bus->removeSceneEventListener(GuiEvent::ResumeButtonActivated, this, &GameplayGuiEventsHandler::onResume);
            bus->removeSceneEventListener(GuiEvent::GameendButtonActivated, this, &GameplayGuiEventsHandler::onGameend);
            bus->removeSceneEventListener(GuiEvent::GameplayLevelSelectPanel, this,
                                          &GameplayGuiEventsHandler::onLevelSelect);
        }
        _listening = false;
    }
    // Cleared last, because the lookup above needs the context. When the destructor calls
    // dispose() again, _listening is already false.
    _context = nullptr;
    _gameplay = nullptr;
}

void GameplayGuiEventsHandler::request(std::string_view state) {
    if (auto* bus = busOf(_context)) {
        events::GameplayFSMStateChangeEvent event(state);
        bus->dispatchEvent(event);
    }
}

void GameplayGuiEventsHandler::onPause(platform::events::Event&) {
    // The level can end while the pause button is still on screen; a press then must not ask for
    // the paused state.
    if (!_gameplay || !_gameplay->board() || _gameplay->board()->isGameCompleted()) return;
    request(fsm::states::PausedState::Name);
}

void GameplayGuiEventsHandler::onResume(platform::events::Event&) { request(fsm::states::GameplayState::Name); }

void GameplayGuiEventsHandler::onGameend(platform::events::Event&) { request(fsm::states::GameendState::Name); }

void GameplayGuiEventsHandler::onLevelSelect(platform::events::Event&) {
    if (auto* bus = busOf(_context)) {
        game::fsm::AppFsmChangeStateEvent event(game::fsm::AppFsmChangeStateEvent::LEVELS_SELECT_STATE);
        bus->dispatchEvent(event);
    }
}

}  // namespace zintaro::gameplay::core
