/*
 * Decides at each invoke whether work is dropped or passed on, so turning silent mode on does not
 * recall work already passed.
 */
#include "tavrin/analytics/sdk/impl/background/SilentModeKillSwitch.h"

#include "tavrin/analytics/sdk/impl/background/SilentModeAction.h"

namespace tavrin::analytics::sdk::impl::background {

std::shared_ptr<api::IAsyncAction> SilentModeKillSwitch::invoke(std::function<void()> work) {
    // Without an environment, silent mode counts as off.
    if (_environment && _environment->silentMode()) return std::make_shared<SilentModeAction>();
    return _dispatcher->invoke(std::move(work));
}

}  // namespace tavrin::analytics::sdk::impl::background
