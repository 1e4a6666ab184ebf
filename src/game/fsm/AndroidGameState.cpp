/*
 * Adds two things to the base level state: while the level is active it listens to the hosting
 * page's pause and resume commands, and on leaving it closes the panels by name. enter and exit
 * mirror each other, so a listener added in one is removed in the other. Page, analytics and panel
 * services are looked up at each use and may be absent.
 */
#include "game/fsm/AndroidGameState.h"

#include "core/analytic/IAnalyticManager.h"
#include "core/app/IApplicationContext.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/saldor/CommunicationEvent.h"
#include "core/saldor/ICommunicationManager.h"
#include "zintaro/game/fsm/states/LevelSelectState.h"
#include "zintaro/game/settings/ApplicationConstants.h"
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

// A pause of the hosting page is reported as an impression of the app itself.
void AndroidGameState::onPagePause(platform::events::Event&) {
    if (auto* analytics = context()->getRealization<core::analytic::IAnalyticManager>())
        analytics->adImpression(std::string(zintaro::game::settings::ApplicationConstants::PROVIDER), "", "");
}

// A pause is only reported and changes no game state, so a resume has nothing to undo.
void AndroidGameState::onPageResume(platform::events::Event&) {}

void AndroidGameState::exit() {
    GameState::exit();
    if (auto* page = context()->getRealization<core::saldor::ICommunicationManager>()) {
        // Type and handler must match the pairs added in enter; a pair left behind would go on
        // reporting pauses after the level is left.
        page->removeEventListener(CommunicationEvent::ON_ACTION_PAUSE, this, &AndroidGameState::onPagePause);
        page->removeEventListener(CommunicationEvent::ON_ACTION_RESUME, this, &AndroidGameState::onPageResume);
    }
    closeLevelPanels(*context());
}

void AndroidGameState::closeLevelPanels(core::app::IApplicationContext& context) {
    auto* panels = context.getRealization<core::panels::panelManager::IPanelManager>();
    // Without a panel service there is nothing to close.
    if (!panels) return;
    for (const char* name : zintaro::game::fsm::states::LevelSelectState::PANELS_CLOSED_ON_EXIT) panels->closeByName(name);
    // A message box that a level opened with an auto-hide time closes on that level's time, which stops with it.
    panels->closeByName(PanelNames::DEFAULT_MESSAGE);
}

}  // namespace game::fsm
