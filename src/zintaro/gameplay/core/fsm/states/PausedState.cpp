/*
 * Keeps the pause popup's switches working while the machine is paused. enter() stores the
 * context, opens the panel and subscribes; each switch handler changes the game settings and then
 * asks over the bus for a save. exit(), dispose() and the destructor all run unsubscribe(), and
 * whichever comes first removes the listeners.
 */
#include "zintaro/gameplay/core/fsm/states/PausedState.h"

#include <string>

#include "core/analytic/IAnalyticManager.h"
#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/score/ScoreAggregator.h"
#include "zintaro/gameplay/core/GuiEvent.h"

namespace zintaro::gameplay::core::fsm::states {

using board::events::GameEvent;
using gameplay::core::GuiEvent;
using game::settings::DataAccessor;

PausedState::~PausedState() { unsubscribe(); }

void PausedState::enter() {
    State::enter();
    // Read before the local variable data is declared further down, which hides the state's own
    // data() for the rest of the method.
    _context = data().as<::core::app::IApplicationContext>();
    if (!_context) return;
    if (auto* panels = _context->getRealization<::core::panels::panelManager::IPanelManager>())
        panels->open(game::settings::PanelNames::PAUSE_PANEL);
    if (auto* bus = _context->getRealization<::core::eventbus::IQovEventBus>()) {
        bus->addSceneEventListener(GuiEvent::MuteSoundButton, this, &PausedState::onMuteSound);
        bus->addSceneEventListener(GuiEvent::VibrationButton, this, &PausedState::onVibration);
        _subscribed = true;
    }
    auto& data = DataAccessor::instance();
    if (auto* analytics = _context->getRealization<::core::analytic::IAnalyticManager>())
        analytics->pauseGamePlay(data.gameplayId(), std::to_string(data.currentLevel()), data.scoreAggregator().score());
}

void PausedState::onMuteSound(platform::events::Event& event) {
    auto& data = DataAccessor::instance();
    // The setting changes before the save request goes out, so that a save made during the
    // dispatch already has the new value.
    if (auto* settings = data.gameSettings()) settings->setMusicOn(event.data()["musicState"].asBool());
    if (auto* bus = _context ? _context->getRealization<::core::eventbus::IQovEventBus>() : nullptr)
        bus->dispatchSceneEventWith(GameEvent::REQUEST_SAVE_DATA);
}

void PausedState::onVibration(platform::events::Event& event) {
    auto& data = DataAccessor::instance();
    if (auto* settings = data.gameSettings()) settings->setVibrationOn(event.data()["vibrationState"].asBool());
    if (auto* bus = _context ? _context->getRealization<::core::eventbus::IQovEventBus>() : nullptr)
        bus->dispatchSceneEventWith(GameEvent::REQUEST_SAVE_DATA);
}

void PausedState::unsubscribe() {
    if (!_subscribed || !_context) return;
    // Cleared before the bus is looked up, so later calls return at once even if no bus was found.
    _subscribed = false;
    if (auto* bus = _context->getRealization<::core::eventbus::IQovEventBus>()) {
        bus->removeSceneEventListener(GuiEvent::MuteSoundButton, this, &PausedState::onMuteSound);
        bus->removeSceneEventListener(GuiEvent::VibrationButton, this, &PausedState::onVibration);
    }
}

void PausedState::exit() {
    // Unlike dispose(), this leaves _context set, because the report below needs it.
    unsubscribe();
    // Without a context enter() reported no pause, so no resume is reported either.
    if (_context) {
        auto& data = DataAccessor::instance();
        if (auto* analytics = _context->getRealization<::core::analytic::IAnalyticManager>())
            analytics->resumeGamePlay(data.gameplayId(), std::to_string(data.currentLevel()), data.gameMode());
    }
    State::exit();
}

void PausedState::dispose() {
    // Has to run while _context is still set, since the bus is reached through it.
    unsubscribe();
    _context = nullptr;
    State::dispose();
}

}  // namespace zintaro::gameplay::core::fsm::states
