/*
 * Decides when Play on the title leads to level select. A click either goes there directly or
 * parks the move behind a scene event, whose handler then completes it. Leaving the title drops a
 * wait still open.
 */
#include "game/fsm/AndroidIntroState.h"

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/saldor/ICommunicationManager.h"
#include "core/saldor/IConfiguration.h"
#include "zintaro/gameplay/board/events/GameEvent.h"

namespace game::fsm {

using zintaro::gameplay::board::events::GameEvent;

void AndroidIntroState::onIntroPlayClicked(platform::events::Event&) {
    auto* page = context()->getRealization<core::saldor::ICommunicationManager>();
    // A missing page fails the first test, so Play then leads on at once.
    if (page && page->configuration().saldorWithGameProtocol() && !page->configuration().userIsRegistered()) {
        if (auto* bus = eventBus())
            bus->addSceneEventListener(GameEvent::LOGIN_PROPOSITION_ABORTED, this, &AndroidIntroState::onLoginPropositionAborted);
        return;
    }
    navigateToLevelSelectState();
}

void AndroidIntroState::onLoginPropositionAborted(platform::events::Event&) {
    // The listener goes before the move, so one wait leads on once.
    if (auto* bus = eventBus())
        bus->removeSceneEventListener(GameEvent::LOGIN_PROPOSITION_ABORTED, this, &AndroidIntroState::onLoginPropositionAborted);
    navigateToLevelSelectState();
}

void AndroidIntroState::exit() {
    IntroState::exit();
    // Covers leaving the title while the wait is still open.
    if (auto* bus = eventBus())
        bus->removeSceneEventListener(GameEvent::LOGIN_PROPOSITION_ABORTED, this, &AndroidIntroState::onLoginPropositionAborted);
}

}  // namespace game::fsm
