#pragma once
// What the app states share: the application context as their data, from
// which they fetch services when they need them, and the change request.
#include <span>
#include <string>
#include <string_view>

#include "core/fsm/State.h"

namespace core::app {
class IApplicationContext;
}
namespace core::eventbus {
class IQovEventBus;
}
namespace core::panels::panelManager {
class IPanelManager;
}

namespace zintaro::game::fsm::states {

class AppState : public core::fsm::State {
public:
    AppState(std::string name, core::app::IApplicationContext& context);

protected:
    // Null once the state is disposed.
    core::app::IApplicationContext* context() const;
    core::eventbus::IQovEventBus* eventBus() const;
    core::panels::panelManager::IPanelManager* panelManager() const;
    // Dispatches an AppFsmChangeStateEvent for that state on the bus.
    void requestState(std::string_view name) const;
    // Closes the first open panel of each name, in order.
    void closePanels(std::span<const char* const> names) const;
};

}  // namespace zintaro::game::fsm::states
