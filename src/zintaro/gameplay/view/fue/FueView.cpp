#include "zintaro/gameplay/view/fue/FueView.h"

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "platform/log/Log.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/fsm/AppFsmChangeStateEvent.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/events/FueEvent.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/core/IFueController.h"
#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"
#include "zintaro/gameplay/view/fue/FueInstructionViewFactory.h"

namespace zintaro::gameplay::view::fue {

using gameplay::board::events::FueEvent;
using gameplay::board::events::GameEvent;

namespace {
constexpr std::string_view LOG = "tutorial";
}

FueView::FueView(view::board::BoardView* boardView, ::core::app::IApplicationContext* context,
                 gameplay::core::IFueController* fueController)
    : _boardView(boardView), _context(context), _fueController(fueController) {
    if (!_fueController) return;
    _fueController->addEventListener(FueEvent::SHOW_FUE_INSTRUCTION, this, &FueView::onShowInstruction);
    _fueController->addEventListener(FueEvent::MOVE_EXECUTED, this, &FueView::onMoveExecuted);
    _fueController->addEventListener(FueEvent::CLOSE_CURRENT_INSTRUCTION, this, &FueView::onCloseRequest);
}

FueView::~FueView() { destroy(); }

void FueView::onShowInstruction(platform::events::Event& event) {
    if (_destroyed) return;
    const int32_t id = int32_t(event.data().asInt(-1));
    closeCurrentInstruction();
    if (_destroyed) return;
    auto view = FueInstructionViewFactory::getFueInstruction(id);
    if (view) {
        addChild(view);
        view->addEventListener(FueEvent::CLOSE_CURRENT_INSTRUCTION, this, &FueView::onCloseRequest);
        _currentInstruction = view;
        view->initialize(_boardView, _context);
        view->show();
    } else {
        platform::log::info(LOG, "tutorial instruction " + std::to_string(id) + " is due (no instruction views yet)");
    }
    // The gate closes for this instruction; an earlier instruction's call can no longer open it early.
    _canTapThroughNextInstruction = false;
    if (_gate) _gate->kill();
    auto self = std::weak_ptr<platform::scene::DisplayObject>(weak_from_this());
    _gate = platform::tween::Juggler::main().delayedCall(DELAY_TO_TAP_TO_NEXT_MESSAGE, [this, self] {
        if (self.lock()) openGate();
    });
}

void FueView::openGate() {
    _gate.reset();
    if (!_destroyed) _canTapThroughNextInstruction = true;
}

void FueView::onMoveExecuted(platform::events::Event&) {
    if (_destroyed || !_currentInstruction || !_currentInstruction->isNeedCloseOnMove()) return;
    closeCurrentInstruction();
}

void FueView::onCloseRequest(platform::events::Event&) {
    if (_destroyed || !_canTapThroughNextInstruction) return;
    closeCurrentInstruction();
    if (_destroyed) return;
    // Asking the controller again shows the instruction due now, if any.
    if (_fueController) _fueController->levelStarted();
}

void FueView::closeCurrentInstruction() {
    if (!_currentInstruction) return;
    auto view = std::move(_currentInstruction);
    const bool nextLevel = view->goNextLevelOnClose();
    view->removeEventListener(FueEvent::CLOSE_CURRENT_INSTRUCTION, this, &FueView::onCloseRequest);
    view->destroy();
    if (nextLevel) goToNextLevel();
}

void FueView::goToNextLevel() {
    auto* bus = _context ? _context->getRealization<::core::eventbus::IQovEventBus>() : nullptr;
    if (!bus) return;
    // Leaving the level tears this overlay down: only these copies are used after it.
    auto keep = shared();
    bus->dispatchSceneEventWith(GameEvent::LEVEL_COMPLETED);
    bus->dispatchSceneEventWith(GameEvent::REQUEST_SAVE_LEVEL_SCORE);
    const int level = game::settings::DataAccessor::instance().currentLevel();
    game::fsm::AppFsmChangeStateEvent leave(game::fsm::AppFsmChangeStateEvent::LEVELS_SELECT_STATE);
    bus->dispatchEvent(leave);
    bus->dispatchSceneEventWith(GameEvent::LEVEL_SELECTED, platform::data::Value::map({{"level", level + 1}}));
}

void FueView::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    if (_currentInstruction) {
        auto view = std::move(_currentInstruction);
        view->removeEventListener(FueEvent::CLOSE_CURRENT_INSTRUCTION, this, &FueView::onCloseRequest);
        view->removeFromParent();
        view->destroy();
    }
    if (_gate) {
        _gate->kill();
        _gate.reset();
    }
    if (_fueController) {
        _fueController->removeEventListener(FueEvent::SHOW_FUE_INSTRUCTION, this, &FueView::onShowInstruction);
        _fueController->removeEventListener(FueEvent::MOVE_EXECUTED, this, &FueView::onMoveExecuted);
        _fueController->removeEventListener(FueEvent::CLOSE_CURRENT_INSTRUCTION, this, &FueView::onCloseRequest);
    }
    _fueController = nullptr;
    _boardView = nullptr;
    _context = nullptr;
}

}  // namespace zintaro::gameplay::view::fue
