#pragma once
#include <functional>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "tavrin/analytics/sdk/EventMessage.h"
#include "tavrin/analytics/sdk/EventMessageBatch.h"

namespace tavrin::analytics::sdk::api {

// Delivers messages. Each request reports one result text to its callback:
// "complete", "server_decline" or "error". A message without an id or a
// name, and a batch without messages, are refused at once with
// EventCorruptedException.
class IEventSender : public platform::events::EventDispatcher {
public:
    using Callback = std::function<void(const std::string& result)>;

    virtual void send(const EventMessagePtr& message, Callback callback = {}) = 0;
    virtual void sendBatch(const EventMessageBatchPtr& batch, Callback callback = {}) = 0;
    virtual void sendPing(Callback callback = {}) = 0;
};

}  // namespace tavrin::analytics::sdk::api
