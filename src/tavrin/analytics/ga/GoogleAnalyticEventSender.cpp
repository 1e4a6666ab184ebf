/*
 * Sends web event records to a Google Analytics tracker that it builds from the configuration and
 * owns. Each record text is parsed, filtered by importance, tracked, traced and then confirmed
 * through the callback.
 */
#include "tavrin/analytics/ga/GoogleAnalyticEventSender.h"

#include <stdexcept>

#include "core/common/logger/Logger.h"
#include "tavrin/analytics/sdk/impl/HttpClient.h"

namespace tavrin::analytics::ga {

using platform::data::Value;

GoogleAnalyticEventSender::GoogleAnalyticEventSender(std::shared_ptr<const AnalyticConfiguration> configuration)
    : _conf(std::move(configuration)) {
    const GAInfo* info = _conf ? _conf->gaInfo().get() : nullptr;
    // Covers both a null configuration and one without web settings.
    if (!info) throw std::invalid_argument("Google Analytics web is on without its settings");
    _tracker = std::make_unique<GAQovTracker>(info->domain(), info->account());
}

void GoogleAnalyticEventSender::forward(const std::string& recordText, const sdk::EventMessage& message,
                                        const Callback& callback) {
    const Value event = Value::parse(recordText);
    if (!event.isMap()) throw std::runtime_error("the gaEvent record of " + message.describe() + " is no JSON object");
    core::common::logger::Logger::log("--- GA sender. SendGAEvent() method invoked --- event=" + event["category"].asString());
    // Larger numbers are dropped: with a threshold of 2, importance 0 and 1 pass and 2 is skipped,
    // without a trace or callback.
    if (importanceOf(event) >= _conf->gaMinEventImportanceToSkip()) return;
    const Value& label = event["label"];
    const Value& value = event["value"];
    // A label that is no string is passed as absent, while a null value, as written for NaN, is
    // tracked as 0.
    _tracker->trackEvent(event["category"].asString(), event["action"].asString(),
                         label.isString() ? std::optional<std::string>(label.str()) : std::nullopt,
                         value.isNumber() ? value.asNumber() : 0);
    traceHit(PROVIDER, "event", message);
    if (callback) callback(sdk::impl::HttpClient::COMPLETE);
}

}  // namespace tavrin::analytics::ga
