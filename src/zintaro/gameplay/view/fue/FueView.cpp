/*
 * Runs the tutorial overlay from controller events: a show event replaces the open instruction,
 * restarts the delayed tap gate and reports the change to play automation. Moves and close
 * requests both end in closeCurrentInstruction, but only close requests wait for the gate and then
 * call levelStarted for the next instruction. Closing may go on to dispatch the next-level events,
 * which can destroy the overlay in the middle of a handler, so code that continues after a close
 * rechecks _destroyed. destroy takes effect once and unhooks the listeners before it drops the raw
 * pointers.
 */
#include "zintaro/gameplay/view/fue/FueView.h"

#include <cmath>

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "platform/log/Log.h"
#include "platform/runtime/PlayEvents.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/fsm/AppFsmChangeStateEvent.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/events/FueEvent.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/core/IFueController.h"
#include "zintaro/gameplay/view/board/BoardView.h"
#include "zintaro/gameplay/view/board/IBoardViewHost.h"
#include "zintaro/gameplay/view/board/tiles/TileView.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/view/fue/FueInstructionBaseView.h"
#include "zintaro/gameplay/view/fue/FueInstructionViewFactory.h"
#include "zintaro/gameplay/view/fue/FueNarrator.h"

namespace zintaro::gameplay::view::fue {

using gameplay::board::events::FueEvent;
using gameplay::board::events::GameEvent;

namespace {
constexpr std::string_view LOG = "tutorial";
}

FueView::FueView(view::board::BoardView* boardView, ::core::app::IApplicationContext* context,
                 gameplay::core::IFueController* fueController)
    : _boardView(boardView), _context(context), _fueController(fueController) {
    // Without a controller nothing is registered, and destroy skips the matching removals.
    if (!_fueController) return;
    _fueController->addEventListener(FueEvent::SHOW_FUE_INSTRUCTION, this, &FueView::onShowInstruction);
    _fueController->addEventListener(FueEvent::MOVE_EXECUTED, this, &FueView::onMoveExecuted);
    _fueController->addEventListener(FueEvent::CLOSE_CURRENT_INSTRUCTION, this, &FueView::onControllerCloseRequest);
}

FueView::~FueView() { destroy(); }

void FueView::onShowInstruction(platform::events::Event& event) {
    if (_destroyed) return;
    // An event without an integer id gives -1, the same value _currentId holds while no
    // instruction is up.
    const int32_t id = int32_t(event.data().asInt(-1));
    // An instruction still up goes for the one the controller names now.
    closeCurrentInstruction("controller");
    // The close above may have run goToNextLevel, and with it destroy, so no new view may be added
    // then.
    if (_destroyed) return;
    auto view = FueInstructionViewFactory::getFueInstruction(id);
    if (view) {
        addChild(view);
        view->addEventListener(FueEvent::CLOSE_CURRENT_INSTRUCTION, this, &FueView::onViewCloseRequest);
        // Stored before show, because emitShown and the close paths work on _currentInstruction.
        _currentInstruction = view;
        _currentId = id;
        view->initialize(_boardView, _context);
        view->show();
        emitShown(id);
    } else {
        platform::log::error(LOG, "tutorial instruction " + std::to_string(id) + " has no view");
    }
    // The gate closes for this instruction; an earlier instruction's call can no longer open it early.
    _canTapThroughNextInstruction = false;
    // Killing the pending call restarts the full delay. This also runs when the id had no view.
    if (_gate) _gate->kill();
    auto self = std::weak_ptr<platform::scene::DisplayObject>(weak_from_this());
    // The weak pointer keeps a pending call from prolonging the overlay's life; if the overlay has
    // gone, the call does nothing.
    _gate = platform::tween::Juggler::main().delayedCall(DELAY_TO_TAP_TO_NEXT_MESSAGE, [this, self] {
        if (self.lock()) openGate();
    });
}

void FueView::openGate() {
    _gate.reset();
    if (!_destroyed) _canTapThroughNextInstruction = true;
}

// A move closes the instruction without looking at the gate and does not call levelStarted itself.
void FueView::onMoveExecuted(platform::events::Event&) {
    if (_destroyed || !_currentInstruction || !_currentInstruction->isNeedCloseOnMove()) return;
    closeCurrentInstruction("move");
}

void FueView::onViewCloseRequest(platform::events::Event&) { closeRequested("tap"); }

void FueView::onControllerCloseRequest(platform::events::Event&) { closeRequested("controller"); }

// Shared path for taps and controller requests. A request made while the gate is closed is
// dropped, not queued; with the gate open, levelStarted is called even if no instruction was up.
void FueView::closeRequested(std::string_view how) {
    if (_destroyed || !_canTapThroughNextInstruction) return;
    // Holds a reference so that _destroyed can still be read if closing makes the owner let go of
    // this overlay.
    auto keep = shared();
    closeCurrentInstruction(how);
    if (_destroyed) return;
    // Asking the controller again shows the instruction due now, if any.
    if (_fueController) _fueController->levelStarted();
}

void FueView::closeCurrentInstruction(std::string_view how) {
    if (!_currentInstruction) return;
    // Moving the pointer out clears the member first, so a nested close finds nothing open and
    // cannot report or destroy the view twice.
    auto view = std::move(_currentInstruction);
    const bool nextLevel = view->goNextLevelOnClose();
    view->removeEventListener(FueEvent::CLOSE_CURRENT_INSTRUCTION, this, &FueView::onViewCloseRequest);
    // Must come before the reset below, since the event reads _currentId.
    emitClosed(how);
    _currentId = -1;
    view->destroy();
    // Last step, because it can destroy the overlay; the flag was read before the view was
    // destroyed.
    if (nextLevel) goToNextLevel();
}

// Searches the children rather than _currentInstruction, which is already null once a close has
// begun. The narrator must still have a parent, so a bubble that was taken off no longer counts.
bool FueView::isBubbleClosing() const {
    for (const auto& child : children()) {
        const auto* view = dynamic_cast<const FueInstructionBaseView*>(child.get());
        const auto* narrator = view ? view->narrator() : nullptr;
        if (narrator && narrator->closing() && narrator->parent()) return true;
    }
    return false;
}

void FueView::onResized() {
    if (!_destroyed && _currentInstruction) _currentInstruction->resizeScrim();
}

void FueView::emitShown(int32_t id) {
    if (!platform::runtime::PlayEvents::isOpen() || !_currentInstruction) return;
    using platform::data::Value;
    // Rounds to one decimal: 122.46 becomes 1224.6, then 1225, then 122.5.
    auto round = [](double v) { return std::round(v * 10) / 10; };
    Value lifted = Value(platform::data::List{});
    bool meters = false;
    auto* host = _boardView ? _boardView->host() : nullptr;
    if (host) {
        if (auto* over = host->tilesOverFueLayer()) {
            for (const auto& child : over->children()) {
                auto* tileView = dynamic_cast<board::tiles::TileView*>(child.get());
                const auto* tile = tileView ? tileView->tile() : nullptr;
                // Children of the layer that are not tile views, or whose view has no tile, are
                // left out of the list.
                if (!tile) continue;
                const auto b = tileView->getBounds(nullptr);
                lifted.list().push_back(Value::list({tile->col(), tile->row(), round(b.x + b.width / 2), round(b.y + b.height / 2)}));
            }
        }
        auto* row = host->powerupMetersView();
        // Having a parent is not enough: the row counts as lifted only while it sits in the layer
        // above the overlay.
        meters = row && row->parent() && row->parent() == host->uiOverFueLayer();
    }
    platform::runtime::PlayEvents::emit(
        "fue.shown", {{"level", game::settings::DataAccessor::instance().currentLevel()},
                      {"id", id},
                      {"view", std::string(_currentInstruction->viewName())},
                      {"text", _currentInstruction->text()},
                      {"lifted", lifted},
                      {"meters", meters}});
}

void FueView::emitClosed(std::string_view how) {
    platform::runtime::PlayEvents::emit("fue.closed", {{"level", game::settings::DataAccessor::instance().currentLevel()},
                                                       {"id", _currentId},
                                                       {"how", std::string(how)}});
}

// The order matters: completion and the score request go out while the level is still current,
// then the state changes, then the next level is selected. Without a bus nothing is sent.
void FueView::goToNextLevel() {
    auto* bus = _context ? _context->getRealization<::core::eventbus::IQovEventBus>() : nullptr;
    if (!bus) return;
    // Leaving the level tears this overlay down: only these copies are used after it.
    auto keep = shared();
    bus->dispatchSceneEventWith(GameEvent::LEVEL_COMPLETED);
    bus->dispatchSceneEventWith(GameEvent::REQUEST_SAVE_LEVEL_SCORE);
    // Read before the state change, so the selection below builds on the level being left: 7 here
    // selects 8.
    const int level = game::settings::DataAccessor::instance().currentLevel();
    game::fsm::AppFsmChangeStateEvent leave(game::fsm::AppFsmChangeStateEvent::LEVELS_SELECT_STATE);
    bus->dispatchEvent(leave);
    bus->dispatchSceneEventWith(GameEvent::LEVEL_SELECTED, platform::data::Value::map({{"level", level + 1}}));
}

void FueView::destroy() {
    if (_destroyed) return;
    // Set first, so that a nested call returns at once and handlers reached during the teardown do
    // nothing.
    _destroyed = true;
    if (_currentInstruction) {
        // Does not go through closeCurrentInstruction, which could start the next-level step while
        // the overlay is being left.
        auto view = std::move(_currentInstruction);
        view->removeEventListener(FueEvent::CLOSE_CURRENT_INSTRUCTION, this, &FueView::onViewCloseRequest);
        emitClosed("leave");
        _currentId = -1;
        view->removeFromParent();
        view->destroy();
    }
    if (_gate) {
        // Stops the pending call, which captures this.
        _gate->kill();
        _gate.reset();
    }
    if (_fueController) {
        _fueController->removeEventListener(FueEvent::SHOW_FUE_INSTRUCTION, this, &FueView::onShowInstruction);
        _fueController->removeEventListener(FueEvent::MOVE_EXECUTED, this, &FueView::onMoveExecuted);
        _fueController->removeEventListener(FueEvent::CLOSE_CURRENT_INSTRUCTION, this, &FueView::onControllerCloseRequest);
    }
    _fueController = nullptr;
    _boardView = nullptr;
    _context = nullptr;
}

}  // namespace zintaro::gameplay::view::fue
