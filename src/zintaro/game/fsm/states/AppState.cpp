/*
 * Lets the app states reach services by storing the context's address as the base state's data and
 * reading it back on every call. Lookups are not cached, and a null context or an absent service
 * turns requestState() and closePanels() into no-ops.
 */
#include "zintaro/game/fsm/states/AppState.h"

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "zintaro/game/fsm/AppFsmChangeStateEvent.h"

namespace zintaro::game::fsm::states {

AppState::AppState(std::string name, core::app::IApplicationContext& context)
    : State(std::move(name), platform::data::Value::ref<core::app::IApplicationContext>(&context)) {}

core::app::IApplicationContext* AppState::context() const { return data().as<core::app::IApplicationContext>(); }

core::eventbus::IQovEventBus* AppState::eventBus() const {
    auto* c = context();
    return c ? c->getRealization<core::eventbus::IQovEventBus>() : nullptr;
}

core::panels::panelManager::IPanelManager* AppState::panelManager() const {
    auto* c = context();
    return c ? c->getRealization<core::panels::panelManager::IPanelManager>() : nullptr;
}

void AppState::requestState(std::string_view name) const {
    if (auto* bus = eventBus()) {
        // The event can live on the stack because the switch happens during the dispatch. When
        // dispatchEvent() returns, the calling state may already have been exited.
        AppFsmChangeStateEvent request(name);
        bus->dispatchEvent(request);
    }
}

void AppState::closePanels(std::span<const char* const> names) const {
    if (auto* panels = panelManager())
        for (const char* name : names) panels->closeByName(name);
}

}  // namespace zintaro::game::fsm::states
