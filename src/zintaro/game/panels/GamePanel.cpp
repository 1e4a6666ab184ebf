/*
 * Runs the screen of one level: it stacks the views over a board and turns board events, bus
 * events and touches into calls on the board, the views and the panel manager. initialize has to
 * come first, with a board; LEVEL_CREATED then fills the views, and the end of the fade-in opens
 * the goal banner, whose closing starts the tutorial controller. Running out of moves ends the
 * level once its message has closed. dispose sets _gone before it takes anything apart, which is
 * how late callbacks learn that the panel is finished.
 */
#include "zintaro/game/panels/GamePanel.h"

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/localization/ILocalizationManager.h"
#include "core/panels/events/PanelEvent.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/sounds/ISoundManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TouchEvent.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/fsm/AppFsmChangeStateEvent.h"
#include "zintaro/game/panels/DefaultMessagePanel.h"
#include "zintaro/game/panels/PausePanel.h"
#include "zintaro/game/panels/transition/AlphaAppearancePanelTransition.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/EventBusConstants.h"
#include "zintaro/game/settings/MusicNames.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/board/Board.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/fue/FueController.h"
#include "zintaro/gameplay/board/grid/GridProperties.h"
#include "zintaro/gameplay/board/tiles/Tile.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"
#include "zintaro/gameplay/core/IEffectsManager.h"
#include "zintaro/gameplay/core/LevelAutomation.h"
#include "zintaro/gameplay/view/board/BoardView.h"
#include "zintaro/gameplay/view/board/tiles/TileView.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/fue/FueView.h"
#include "zintaro/gameplay/view/goals/SubGoalsBox.h"
#include "zintaro/gameplay/view/gui/GuiLayer.h"
#include "zintaro/gameplay/view/gui/LevelCompleteTitle.h"
#include "zintaro/gameplay/view/gui/ScoreMeter.h"
#include "zintaro/gameplay/view/powerups/PowerupMetersView.h"

namespace zintaro::game::panels {

using core::panels::events::PanelEvent;
using gameplay::board::events::GameEvent;
using platform::data::Value;
using platform::events::Event;
using settings::DataAccessor;
using settings::EventBusConstants;
using settings::PanelNames;

namespace {
constexpr std::string_view LOG = "gamepanel";
constexpr const char* BACKGROUND_REGION = "background";
}  // namespace

GamePanel::GamePanel(core::app::IApplicationContext& context) : BaseZintaroPanel(context) {}

GamePanel::~GamePanel() = default;

// Gives null once the panel is being disposed, so handlers that open panels stop there. The
// clean-up methods ask the context directly instead, because dispose calls them after _gone is
// set.
core::panels::panelManager::IPanelManager* GamePanel::panels() const {
    return _gone ? nullptr : _context.getRealization<core::panels::panelManager::IPanelManager>();
}

void GamePanel::addReverseScaled(const std::shared_ptr<platform::scene::DisplayObject>& child) {
    if (child) _contentLayer->addChildWithReverseScale(child);
}

void GamePanel::initialize(gameplay::board::Board* board) {
    // A null board does not use up the single run: _initialized is set only after this test, so a
    // later call with a board still works.
    if (_initialized || !board) return;
    _initialized = true;
    _tm = _context.getRealization<core::assets::textureManager::ITextureManager>();
    if (auto texture = _tm ? _tm->getTextureInAtlas(BACKGROUND_REGION) : nullptr) {
        _background = std::make_shared<platform::scene::Image>(texture);
        _background->setWidth(480);
        _background->setHeight(740);
        _backgroundLayer->addChild(_background);
    } else {
        platform::log::error(LOG, std::string("the region \"") + BACKGROUND_REGION + "\" is in no loaded atlas; no background");
    }

    _board = board;
    _board->addEventListener(GameEvent::LEVEL_CREATED, this, &GamePanel::onLevelCreated);
    _board->addEventListener(GameEvent::SHOW_GOAL, this, &GamePanel::onShowGoal);
    _board->addEventListener(GameEvent::NO_POSSIBLE_MOVES, this, &GamePanel::onNoPossibleMoves);
    _board->addEventListener(GameEvent::RESHUFFLE_STARTED, this, &GamePanel::onReshuffleStarted);

    _boardView = std::make_shared<gameplay::view::board::BoardView>(&_context);
    _boardView->initialize(this, _board);
    // Children are drawn in the order they are added, so the sequence from here on is the
    // stacking: board, meters, goals, score and gui, then the tutorial overlay, the two layers
    // above it, and the effects on top.
    _contentLayer->addChild(_boardView);

    _powerupMetersView = std::make_shared<gameplay::view::powerups::PowerupMetersView>(&_context);
    _goalBox = std::make_shared<gameplay::view::goals::SubGoalsBox>();
    _scoreMeterView = std::make_shared<gameplay::view::gui::ScoreMeter>(_tm);
    _gui = std::make_shared<gameplay::view::gui::GuiLayer>(&_context);
    addReverseScaled(_powerupMetersView);
    addReverseScaled(_goalBox);
    _contentLayer->addChild(_scoreMeterView);
    addReverseScaled(_gui);

    auto* controller = _board->fueController();
    _fueView = std::make_shared<gameplay::view::fue::FueView>(_boardView.get(), &_context, controller);
    // The overlay above takes any controller, but only a FueController is handed the board view,
    // hence the cast.
    if (auto* fue = dynamic_cast<gameplay::board::fue::FueController*>(controller)) fue->boardView = _boardView.get();
    addReverseScaled(_fueView);

    _uiOverFueLayer = std::make_shared<platform::scene::Sprite>();
    _contentLayer->addChild(_uiOverFueLayer);
    _tilesOverFueLayer = std::make_shared<platform::scene::Sprite>();
    // Shifted by the same gaps as the grid, so a tile moved into this layer can keep its grid
    // coordinates.
    _tilesOverFueLayer->setPosition(float(gameplay::board::grid::GridProperties::LEFT_GAP),
                                    float(gameplay::board::grid::GridProperties::TOP_GAP));
    _contentLayer->addChild(_tilesOverFueLayer);

    _effectsManager = std::make_shared<gameplay::view::effects::EffectsManager>(&_context, _board);
    _contentLayer->addChild(_effectsManager);
    // The accessor receives a plain reference while this panel keeps the ownership, so dispose has
    // to clear it.
    DataAccessor::instance().setEffectsManager(Value::ref<gameplay::core::IEffectsManager>(_effectsManager.get()));

    if (auto* sounds = _context.getRealization<core::sounds::ISoundManager>()) {
        // Stopped before it is started, so a track still playing from before does not sound twice.
        sounds->stopSound(std::string(settings::MusicNames::BACKGROUND));
        sounds->playSound(settings::MusicNames::BACKGROUND, 0, 1, -2);
    }

    if (auto* bus = eventBus()) {
        // Remembers that the listeners were really added; dispose removes them only if this is
        // set.
        _listeningToBus = true;
        bus->addSceneEventListener(GameEvent::LEVEL_COMPLETED, this, &GamePanel::onLevelCompleted);
        bus->addSceneEventListener(GameEvent::GAMEEND_PANEL_CLOSE, this, &GamePanel::onGameEndPanelClose);
        bus->addSceneEventListener(GameEvent::LEVELS_COMPLETED_ANIMATION_STARTED, this,
                                   &GamePanel::onLevelsCompletedAnimationStarted);
        bus->addSceneEventListener(EventBusConstants::UI_EVENT_BACK_BUTTON_PRESSED, this,
                                   &GamePanel::handleBackButtonPressed, EventBusConstants::TOPIC_UI);
    }
    addEventListener(platform::scene::TouchEvent::TOUCH, this, &GamePanel::onTouch);
    // Made last because it takes the board view and the tutorial view, which must exist by now.
    _automation = std::make_unique<gameplay::core::LevelAutomation>(_board, _boardView.get(), this, _fueView.get(), eventBus());
    onResized();
}

void GamePanel::levelStarted() {
    if (_boardView) _boardView->levelStarted();
}

void GamePanel::onResized(Event* event) {
    BaseZintaroPanel::onResized(event);
    // A resize can arrive before initialize has made these views, hence the null tests.
    if (_gui) _gui->positionPauseButton();
    if (_fueView) _fueView->onResized();
}

std::shared_ptr<core::panels::transition::IPanelTransition> GamePanel::createShowTransition() {
    return std::make_shared<transition::AlphaAppearancePanelTransition>(
        true, this, transition::AlphaAppearancePanelTransition::DEFAULT_DURATION,
        whileAlive([this] { onShowTransitionCompleted(); }));
}

void GamePanel::onShowTransitionCompleted() {
    if (_gone || !_board) return;
    if (_automation) _automation->levelShown();
    auto* controller = _board->fueController();
    // Level 0 gets no goal banner and falls through to the tutorial start at the end of the
    // method.
    if (DataAccessor::instance().currentLevel() != 0) {
        if (auto* manager = panels()) {
            // The listener is added before the banner opens, so its closing cannot be missed. If
            // the banner opens, the method returns and onPanelClosed makes the levelStarted call;
            // if not, the call below does, so each path makes it once.
            manager->addEventListener(PanelEvent::CLOSE, this, &GamePanel::onPanelClosed);
            _watchingGoalBanner = true;
            auto banner = manager->open(PanelNames::GOAL_PANEL, Value::map({{"goal", Value::ref(_board->goal())}}));
            if (banner) return;
            // No banner to wait for: the level's tutorial step starts now.
            stopWatchingGoalBanner();
        }
    }
    if (controller) controller->levelStarted();
}

void GamePanel::onPanelClosed(Event& event) {
    // The manager announces the closing of other panels too, so the name decides which one counts.
    if (!_watchingGoalBanner || PanelEvent::nameOf(event) != PanelNames::GOAL_PANEL) return;
    // Unsubscribed before the controller is called, so a later closing of a goal panel cannot
    // start the step again.
    stopWatchingGoalBanner();
    if (_gone || !_board) return;
    if (auto* controller = _board->fueController()) controller->levelStarted();
}

void GamePanel::stopWatchingGoalBanner() {
    if (!_watchingGoalBanner) return;
    _watchingGoalBanner = false;
    if (auto* manager = _context.getRealization<core::panels::panelManager::IPanelManager>())
        manager->removeEventListener(PanelEvent::CLOSE, this, &GamePanel::onPanelClosed);
}

void GamePanel::onLevelCreated(Event&) {
    if (_gone || !_board) return;
    const auto& grid = _board->grid().properties();
    // The views are filled here and not in initialize because they read the level's goal, moves
    // and grid, which are ready once the level is created.
    _powerupMetersView->initialize(&_board->powerupManager());
    _scoreMeterView->initialize();
    // Both boxes hang from the bottom of the grid and move with its height: with gridBottomY at
    // 600 the score meter is at y 610 and the goals at 696.
    _scoreMeterView->setPosition(float(gameplay::board::grid::GridProperties::LEFT_GAP + 6), float(grid.gridBottomY() + 10));
    _goalBox->initialize(_board->goal(), &_context);
    _goalBox->setPosition(float(grid.gridCenterX()), float(grid.gridBottomY() + 96));
    _gui->initialize(&_board->movesCounter());
    if (_automation) _automation->levelCreated();
}

void GamePanel::onShowGoal(Event&) {
    // The goal banner opens when the fade-in ends.
}

void GamePanel::onReshuffleStarted(Event&) {
    auto* manager = panels();
    // A message already on screen is kept and no second one is stacked on it, so a reshuffle
    // during the no-moves message shows nothing of its own.
    if (!manager || manager->getPanel(PanelNames::DEFAULT_MESSAGE)) return;
    std::string text;
    if (auto* texts = _context.getRealization<core::localization::ILocalizationManager>())
        text = texts->getString("reshuffle").value_or("");
    auto message = manager->open(PanelNames::DEFAULT_MESSAGE, Value::map({{"message", text}, {"autoHideTime", RESHUFFLE_MESSAGE_MS}}));
    // The list holds the messages weakly: one that has closed and been freed by itself is skipped
    // in closeMessages.
    if (message) _messages.push_back(message);
}

void GamePanel::onNoPossibleMoves(Event&) {
    auto* manager = panels();
    if (!manager) return;
    std::string text;
    if (auto* texts = _context.getRealization<core::localization::ILocalizationManager>())
        text = texts->getString("noPossibleMoves").value_or("");
    // The level does not end here but in onCloseNoPossibleMoves, so the player can read the text
    // first. The automatic hide closes the panel, and its CLOSE event then calls completeLevel.
    auto message = manager->open(PanelNames::DEFAULT_MESSAGE, Value::map({{"message", text}, {"autoHideTime", NO_MOVES_MESSAGE_MS}}));
    auto panel = std::dynamic_pointer_cast<core::panels::Panel>(message);
    if (!panel) {
        // No message to wait for: the level ends now, as it would when the message closed.
        if (_board) _board->completeLevel();
        return;
    }
    _messages.push_back(message);
    // Lets go of a message watched earlier, so that only the newest one can complete the level.
    stopWatchingNoMovesMessage();
    _noMovesMessage = panel;
    _noMovesMessage->addEventListener(PanelEvent::CLOSE, this, &GamePanel::onCloseNoPossibleMoves);
}

void GamePanel::onCloseNoPossibleMoves(Event&) {
    // Runs before completeLevel, which may lead back into this panel through onLevelCompleted; by
    // then nothing is being watched.
    stopWatchingNoMovesMessage();
    if (_gone || !_board) return;
    _board->completeLevel();
}

void GamePanel::stopWatchingNoMovesMessage() {
    if (!_noMovesMessage) return;
    // The listener goes before the pointer, since after the reset the message could no longer be
    // reached from here.
    _noMovesMessage->removeEventListener(PanelEvent::CLOSE, this, &GamePanel::onCloseNoPossibleMoves);
    _noMovesMessage.reset();
}

void GamePanel::onLevelCompleted(Event&) {
    // The level has ended: a message still up (a reshuffle's, when the last
    // move both reshuffled and ran out of moves) must not stay over the end panel.
    if (_gone) return;
    // This has to precede closeMessages: closing a no-moves message that is still watched would
    // call completeLevel a second time.
    stopWatchingNoMovesMessage();
    closeMessages();
}

void GamePanel::closeMessages() {
    auto* manager = _context.getRealization<core::panels::panelManager::IPanelManager>();
    // The list is taken out before the loop, so anything that closing a panel sets off finds
    // _messages empty and cannot disturb the iteration.
    auto messages = std::move(_messages);
    _messages.clear();
    if (!manager) return;
    for (auto& weak : messages) {
        auto message = weak.lock();
        if (!message) continue;
        // The timer is stopped first, so it cannot start a hide on a message that is already
        // closing.
        if (auto* box = dynamic_cast<DefaultMessagePanel*>(message.get())) box->stopAutoHide();
        manager->close(message.get());
    }
}

void GamePanel::onLevelsCompletedAnimationStarted(Event&) {
    if (_gone) return;
    // If the animation starts again, the earlier title is taken down so that two never overlap.
    if (_levelCompleteTitle) _levelCompleteTitle->removeFromParent(true);
    _levelCompleteTitle = std::make_shared<gameplay::view::gui::LevelCompleteTitle>(
        _context.getRealization<core::localization::ILocalizationManager>(),
        _context.getRealization<core::sounds::ISoundManager>(), eventBus());
    addReverseScaled(_levelCompleteTitle);
}

void GamePanel::onGameEndPanelClose(Event&) {
    if (_gone || !_contentLayer) return;
    // The target is worked out now, not when the delay ends: from x = 0 and a width of 480 the
    // content slides to -480, just off the left edge.
    platform::tween::Juggler::main()
        .tween(_contentLayer.get(), SLIDE_OUT_TIME, platform::tween::Ease::QUAD_IN)
        ->setDelay(SLIDE_OUT_DELAY)
        .animate("x", _contentLayer->x() - _contentLayer->width());
}

void GamePanel::handleBackButtonPressed(Event&) {
    if (_gone) return;
    auto* manager = panels();
    if (!manager) return;
    // The back button first resumes a paused game, and only without a pause panel does it leave
    // for the level selection.
    if (auto open = manager->getPanel(PanelNames::PAUSE_PANEL)) {
        if (auto* pause = dynamic_cast<PausePanel*>(open->front().get())) {
            pause->returnToGame();
            return;
        }
    }
    if (auto* bus = eventBus()) {
        // Leaving the level disposes this panel within the dispatch.
        auto keep = shared();
        fsm::AppFsmChangeStateEvent leave(fsm::AppFsmChangeStateEvent::LEVELS_SELECT_STATE);
        bus->dispatchEvent(leave);
    }
}

void GamePanel::onTouch(Event& event) {
    if (_gone || !_board) return;
    auto* touchEvent = dynamic_cast<platform::scene::TouchEvent*>(&event);
    const platform::scene::Touch* touch = touchEvent ? touchEvent->getTouch(this) : nullptr;
    if (!touch) return;
    // The object under the finger now (a drag moves over other tiles).
    platform::scene::DisplayObject* under = nullptr;
    // The stage is asked for the topmost object at the finger's position; the touch's own target
    // would stay the object on which a drag began.
    if (auto* s = stage()) under = s->hitTest({touch->globalX, touch->globalY}, true);
    gameplay::board::tiles::Tile* tile = nullptr;
    if (under && under->parent()) {
        // A tile's view is the grandparent of the object that is hit. If the parent has no parent,
        // the cast of null yields null and the touch counts as being off the tiles.
        if (auto* view = dynamic_cast<gameplay::view::board::tiles::TileView*>(under->parent()->parent())) tile = view->tile();
    }
    if (!tile) {
        // Leaving the tiles clears the highlight in every phase, even when highlighting on hover
        // is switched off.
        _board->onHoverOverTile(nullptr);
        return;
    }
    using Phase = platform::scene::TouchPhase;
    const bool hoverAllowed = gameplay::board::utils::GameProperties::AllowHighlightOnHover;
    switch (touch->phase) {
        case Phase::Hover:
        case Phase::Moved:
            if (hoverAllowed) _board->onHoverOverTile(tile);
            break;
        case Phase::Began: {
            // Holds the panel through the calls below: a click can end in its disposal, and the
            // members are still read afterwards.
            auto keep = shared();
            // A press highlights its tile whatever the hover setting says, so touch input gets the
            // feedback too.
            _board->onHoverOverTile(tile);
            if (_gone) return;
            // Measured before the click because the click may change the board. The result is
            // passed on only if the board took the tap, so a refused one leaves no record.
            auto move = _automation ? _automation->measureTap(*tile) : std::nullopt;
            const bool taken = _board->onTileClicked(tile);
            if (taken && move && _automation) _automation->tapTaken(std::move(*move));
            break;
        }
        default: break;
    }
}

void GamePanel::renderView(double alpha) {
    if (_gone) return;
    // Keeps the panel alive until the end of the frame, in case one of these calls releases it.
    auto keep = shared();
    // Goes through the global reference, so after another panel has registered its manager, that
    // one is drawn.
    if (auto* effects = gameplay::view::effects::EffectsManager::current()) effects->renderView(alpha);
    if (_board) _board->soundCalls().resetFlags();
    if (_automation) _automation->frame();
}

platform::scene::DisplayObject* GamePanel::powerupMetersView() { return _powerupMetersView.get(); }

void GamePanel::returnPowerMetter() {
    if (!_powerupMetersView || !_contentLayer) return;
    // Back under the tutorial overlay (its scrim darkens the meters again), not on top of the content.
    _powerupMetersView->removeFromParent();
    // The index is read after the removal, because taking the meters out shifts what lies above
    // them: with the meters at 1 and the overlay at 4, the overlay is now at 3, and inserting
    // there puts the meters right beneath it.
    const int overlay = _fueView ? _contentLayer->getChildIndex(_fueView.get()) : -1;
    if (overlay >= 0) _contentLayer->addChildAt(_powerupMetersView, overlay);
    else _contentLayer->addChild(_powerupMetersView);
}

void GamePanel::dispose() {
    if (isDisposed()) return;
    // Set before any clean-up, so events raised by the closings below find the panel finished and
    // do not touch the board.
    _gone = true;
    stopWatchingGoalBanner();
    stopWatchingNoMovesMessage();
    // A message still up goes with the level (it counts the level's ticks, which stop now).
    closeMessages();
    if (auto* bus = eventBus(); bus && _listeningToBus) {
        _listeningToBus = false;
        bus->removeSceneEventListener(GameEvent::LEVEL_COMPLETED, this, &GamePanel::onLevelCompleted);
        bus->removeSceneEventListener(GameEvent::GAMEEND_PANEL_CLOSE, this, &GamePanel::onGameEndPanelClose);
        bus->removeSceneEventListener(GameEvent::LEVELS_COMPLETED_ANIMATION_STARTED, this,
                                      &GamePanel::onLevelsCompletedAnimationStarted);
        bus->removeSceneEventListener(EventBusConstants::UI_EVENT_BACK_BUTTON_PRESSED, this,
                                      &GamePanel::handleBackButtonPressed, EventBusConstants::TOPIC_UI);
    }
    // Goes before the board and the views are let go, as it was given pointers to both.
    if (_automation) _automation->dispose();
    removeEventListener(platform::scene::TouchEvent::TOUCH, this, &GamePanel::onTouch);
    if (_board) {
        _board->removeEventListener(GameEvent::LEVEL_CREATED, this, &GamePanel::onLevelCreated);
        _board->removeEventListener(GameEvent::SHOW_GOAL, this, &GamePanel::onShowGoal);
        _board->removeEventListener(GameEvent::NO_POSSIBLE_MOVES, this, &GamePanel::onNoPossibleMoves);
        _board->removeEventListener(GameEvent::RESHUFFLE_STARTED, this, &GamePanel::onReshuffleStarted);
        // The board is not owned here: the panel drops its listeners and the pointer, and leaves
        // the board itself alone.
        _board = nullptr;
    }
    if (_goalBox) {
        _goalBox->removeFromParent();
        _goalBox->dispose();
    }
    if (_boardView) {
        _boardView->removeFromParent();
        _boardView->dispose();
    }
    if (_gui) _gui->destroy();
    if (_powerupMetersView) _powerupMetersView->destroy();
    if (_scoreMeterView) _scoreMeterView->destroy();
    if (_fueView) _fueView->destroy();
    if (_levelCompleteTitle) _levelCompleteTitle->removeFromParent(true);
    if (_uiOverFueLayer) _uiOverFueLayer->removeFromParent(true);
    if (_tilesOverFueLayer) _tilesOverFueLayer->removeFromParent(true);
    removeFromParent();
    if (_effectsManager) {
        _effectsManager->removeFromParent();
        _effectsManager->dispose();
        // The global reference would outlive the manager: it is cleared when it is this panel's.
        if (gameplay::view::effects::EffectsManager::current() == _effectsManager.get())
            DataAccessor::instance().setEffectsManager({});
    }
    // The base class comes last, after the children it holds have been detached and disposed
    // above.
    BaseZintaroPanel::dispose();
}

}  // namespace zintaro::game::panels
