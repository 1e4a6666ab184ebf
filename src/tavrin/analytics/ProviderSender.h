#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/Value.h"
#include "tavrin/analytics/sdk/api/IEventSender.h"

namespace tavrin::analytics {

// The steps the provider senders share: a message hands its record text (the
// payload member the provider's converter wrote) to the provider, a batch
// hands its messages' records from the last to the first and then answers
// "complete" once, and a ping does nothing.
class ProviderSender : public sdk::api::IEventSender {
public:
    void send(const sdk::EventMessagePtr& message, Callback callback = {}) override;
    void sendBatch(const sdk::EventMessageBatchPtr& batch, Callback callback = {}) override;
    void sendPing(Callback = {}) override {}

    // A record's importance: a whole number, else 0.
    static int64_t importanceOf(const platform::data::Value& record);
    // Reports one hit for play automation: {provider, kind, id}.
    static void traceHit(std::string_view provider, std::string_view kind, const sdk::EventMessage& message);

protected:
    virtual const char* recordKey() const = 0;
    virtual std::string logName() const = 0;
    // Forwards one record text; calls the callback (when given) once the
    // provider took it.
    virtual void forward(const std::string& recordText, const sdk::EventMessage& message, const Callback& callback) = 0;
};

}  // namespace tavrin::analytics
