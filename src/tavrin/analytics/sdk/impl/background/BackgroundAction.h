#pragma once
#include <functional>
#include <vector>

#include "tavrin/analytics/sdk/api/IAsyncAction.h"

namespace tavrin::analytics::sdk::impl::background {

// One piece of dispatched work. Its status is Started until the work has run
// (Completed, or Exception with the error kept) or it is cancelled.
class BackgroundAction : public api::IAsyncAction {
public:
    explicit BackgroundAction(std::function<void()> work) : _work(std::move(work)) {}

    const impl::model::AsyncStatus& status() const override { return *_status; }
    std::exception_ptr exception() const override { return _exception; }
    // Runs the work once; an error ends in the Exception status and goes no further.
    void execute() override;
    void cancel() override;
    // Forgets the listeners (without a signal) and the work.
    void destroy() override;

    // Registers a completion listener, heard once; a listener added after the
    // work ended is called at once.
    platform::events::ListenerKey addCompleteListener(platform::events::Listener fn);

private:
    void signalCompletion();

    std::function<void()> _work;
    const impl::model::AsyncStatus* _status = &impl::model::AsyncStatus::Started();
    std::exception_ptr _exception;
    std::vector<platform::events::ListenerKey> _listeners;
};

}  // namespace tavrin::analytics::sdk::impl::background
