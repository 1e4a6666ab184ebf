#include "game/fsm/AndroidGameState.h"

#include "core/app/IApplicationContext.h"
#include "core/saldor/CommunicationEvent.h"
#include "core/saldor/ICommunicationManager.h"
#include "platform/log/Log.h"
#include "zintaro/game/fsm/states/LevelSelectState.h"
#include "zintaro/game/settings/PanelNames.h"

namespace game::fsm {

namespace {
using core::saldor::CommunicationEvent;
using zintaro::game::settings::PanelNames;
}  // namespace

void AndroidGameState::enter() {
    GameState::enter();
    if (auto* page = context()->getRealization<core::saldor::ICommunicationManager>()) {
        page->addEventListener(CommunicationEvent::ON_ACTION_PAUSE, this, &AndroidGameState::onPagePause);
        page->addEventListener(CommunicationEvent::ON_ACTION_RESUME, this, &AndroidGameState::onPageResume);
    }
}

// A pause of the hosting page is no ad: nothing is reported for it.
void AndroidGameState::onPagePause(platform::events::Event&) { platform::log::info("app", "the hosting page paused the game"); }

void AndroidGameState::onPageResume(platform::events::Event&) {}

void AndroidGameState::exit() {
    GameState::exit();
    if (auto* page = context()->getRealization<core::saldor::ICommunicationManager>()) {
        page->removeEventListener(CommunicationEvent::ON_ACTION_PAUSE, this, &AndroidGameState::onPagePause);
        page->removeEventListener(CommunicationEvent::ON_ACTION_RESUME, this, &AndroidGameState::onPageResume);
    }
    // The same panels as level select closes, then a message box the level left open.
    closePanels(zintaro::game::fsm::states::LevelSelectState::PANELS_CLOSED_ON_EXIT);
    const char* const message[] = {PanelNames::DEFAULT_MESSAGE};
    closePanels(message);
}

}  // namespace game::fsm
