#pragma once
#include <memory>

#include "tavrin/analytics/sdk/api/IDispatcher.h"
#include "tavrin/analytics/sdk/api/IEnvironment.h"

namespace tavrin::analytics::sdk::impl::background {

// While the environment's silent mode is on, work is dropped unrun and a
// Canceled handle comes back; otherwise it goes to the wrapped dispatcher.
class SilentModeKillSwitch : public api::IDispatcher {
public:
    SilentModeKillSwitch(std::shared_ptr<api::IDispatcher> dispatcher, std::shared_ptr<api::IEnvironment> environment)
        : _dispatcher(std::move(dispatcher)), _environment(std::move(environment)) {}

    std::shared_ptr<api::IAsyncAction> invoke(std::function<void()> work) override;
    void runPending() override { _dispatcher->runPending(); }
    const std::shared_ptr<api::IDispatcher>& inner() const { return _dispatcher; }

private:
    std::shared_ptr<api::IDispatcher> _dispatcher;
    std::shared_ptr<api::IEnvironment> _environment;
};

}  // namespace tavrin::analytics::sdk::impl::background
