/*
 * Shows the title and turns a Play click into a change of state. The click arrives as a scene
 * event, its handler closes the panel and requests level select, and the switch that follows runs
 * exit(), which removes the listener.
 */
#include "zintaro/game/fsm/states/IntroState.h"

#include "core/eventbus/IQovEventBus.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "zintaro/analytics/AnalyticsTags.h"
#include "zintaro/analytics/PageViews.h"
#include "zintaro/game/fsm/states/LevelSelectState.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/core/GuiEvent.h"

namespace zintaro::game::fsm::states {

using gameplay::core::GuiEvent;

void IntroState::enter() {
    AppState::enter();
    if (auto* bus = eventBus()) bus->addSceneEventListener(GuiEvent::IntroPlayButtonClicked, this, &IntroState::onIntroPlayClicked);
    if (auto* panels = panelManager()) panels->open(settings::PanelNames::INTRO_PANEL);
    analytics::PageViews::send(*context(), analytics::AnalyticsTags::PAGE_INTRO_PANEL);
}

void IntroState::exit() {
    // Names the same event, object and method as enter() did, so that exactly that listener is
    // removed and repeated visits do not pile up handlers.
    if (auto* bus = eventBus()) bus->removeSceneEventListener(GuiEvent::IntroPlayButtonClicked, this, &IntroState::onIntroPlayClicked);
    AppState::exit();
}

void IntroState::onIntroPlayClicked(platform::events::Event&) { navigateToLevelSelectState(); }

void IntroState::navigateToLevelSelectState() {
    // exit() does not close the title panel, so it is closed here, before the request switches the
    // state.
    if (auto* panels = panelManager()) panels->closeByName(settings::PanelNames::INTRO_PANEL);
    requestState(LevelSelectState::Name);
}

}  // namespace zintaro::game::fsm::states
