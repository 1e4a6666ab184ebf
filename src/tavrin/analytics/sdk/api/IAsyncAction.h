#pragma once
#include <exception>

#include "platform/events/EventDispatcher.h"
#include "tavrin/analytics/sdk/impl/model/AsyncStatus.h"

namespace tavrin::analytics::sdk::api {

// The handle of one piece of tracking work; its only event is "complete".
class IAsyncAction : public platform::events::EventDispatcher {
public:
    virtual const impl::model::AsyncStatus& status() const = 0;
    // The error that ended the work, or none.
    virtual std::exception_ptr exception() const = 0;
    virtual void execute() = 0;
    virtual void cancel() = 0;
    virtual void destroy() = 0;
};

}  // namespace tavrin::analytics::sdk::api
