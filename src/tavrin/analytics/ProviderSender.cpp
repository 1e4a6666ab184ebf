/*
 * Checks messages and batches with the HTTP sender's rules, reads the provider's record from each
 * payload and passes its text to the subclass's forward(). A single message hands its callback on
 * to forward(), whereas a batch forwards with an empty callback and answers for itself at the end.
 * Messages whose record is no string are passed over.
 */
#include "tavrin/analytics/ProviderSender.h"

#include <cmath>

#include "core/common/logger/Logger.h"
#include "tavrin/analytics/sdk/impl/HttpClient.h"
#include "tavrin/analytics/sdk/impl/HttpEventSender.h"
#include "tavrin/analytics/sdk/impl/Trace.h"

namespace tavrin::analytics {

using sdk::impl::HttpClient;
using sdk::impl::HttpEventSender;
using sdk::impl::Trace;

int64_t ProviderSender::importanceOf(const platform::data::Value& record) {
    const platform::data::Value& i = record["importance"];
    if (!i.isNumber()) return 0;
    const double d = i.asNumber();
    return d == std::trunc(d) ? int64_t(d) : 0;
}

void ProviderSender::traceHit(std::string_view provider, std::string_view kind, const sdk::EventMessage& message) {
    if (!Trace::active()) return;
    Trace::emit(Trace::HIT, {{"provider", std::string(provider)}, {"kind", std::string(kind)},
                             {"id", message.eventId ? platform::data::Value(*message.eventId) : nullptr}});
}

void ProviderSender::send(const sdk::EventMessagePtr& message, Callback callback) {
    // Logged before the check, hence the text for a null message.
    core::common::logger::Logger::log(logName() + ". Send() method invoked --- eventMessage=" +
                                      (message ? message->describe() : std::string("none")));
    HttpEventSender::checkMessage(message);
    const platform::data::Value& record = message->payload[recordKey()];
    // Without a record text the callback is not called.
    if (record.isString()) forward(record.str(), *message, callback);
}

void ProviderSender::sendBatch(const sdk::EventMessageBatchPtr& batch, Callback callback) {
    HttpEventSender::checkBatch(batch);
    const auto& messages = *batch->eventMessages;
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        // Null entries are skipped; the batch still answers complete.
        if (!*it) continue;
        core::common::logger::Logger::log(logName() + ". SendBatch() method invoked --- eventMessage=" + (*it)->describe());
        const platform::data::Value& record = (*it)->payload[recordKey()];
        if (record.isString()) forward(record.str(), **it, {});
    }
    if (callback) callback(HttpClient::COMPLETE);
}

}  // namespace tavrin::analytics
