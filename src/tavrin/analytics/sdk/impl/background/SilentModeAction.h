#pragma once
#include "platform/events/Event.h"
#include "tavrin/analytics/sdk/api/IAsyncAction.h"

namespace tavrin::analytics::sdk::impl::background {

// The handle of work dropped in silent mode: always Canceled.
class SilentModeAction : public api::IAsyncAction {
public:
    const impl::model::AsyncStatus& status() const override { return impl::model::AsyncStatus::Canceled(); }
    std::exception_ptr exception() const override { return nullptr; }
    void execute() override {}
    void cancel() override {}
    void destroy() override {}
    // Calls the listener at once and keeps no registration.
    void addCompleteListener(const platform::events::Listener& fn) {
        platform::events::Event e(platform::events::Event::COMPLETE);
        fn(e);
    }
};

}  // namespace tavrin::analytics::sdk::impl::background
