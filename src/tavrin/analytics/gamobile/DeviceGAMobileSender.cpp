/*
 * Turns a gamEvent record into Google Analytics mobile hits. The constructor takes the tracking id
 * from the configuration and creates the extension only on devices that support it; forward() then
 * parses each record, drops those whose importance number is too high, and lets flags in the
 * message's payload choose the kind of hit. The callback runs once the tracker calls have
 * returned.
 */
#include "tavrin/analytics/gamobile/DeviceGAMobileSender.h"

#include <stdexcept>

#include "core/common/logger/Logger.h"
#include "platform/native/GoogleAnalyticsMobile.h"
#include "platform/native/Standins.h"
#include "tavrin/analytics/sdk/impl/HttpClient.h"
#include "tavrin/analytics/sdk/utils/DateUtils.h"

namespace tavrin::analytics::gamobile {

using core::common::logger::Logger;
using platform::data::Value;

DeviceGAMobileSender::DeviceGAMobileSender(std::shared_ptr<const AnalyticConfiguration> configuration,
                                           platform::native::Standins* hub)
    : _conf(std::move(configuration)) {
    if (_conf && _conf->gamInfo()) _trackingId = _conf->gamInfo()->trackingId();
    Logger::log("--- GA Mobile sender: Google Analytics mobile set-up starts");
    platform::native::Standins& standins = hub ? *hub : platform::native::Standins::current();
    // Leaving _extension null is what switches the sender off: forward() tests it before anything
    // else.
    if (!platform::native::GoogleAnalyticsMobile::isSupported(standins)) {
        Logger::log("--- GA Mobile sender: the device has no Google Analytics mobile extension; nothing is tracked");
        return;
    }
    _extension = std::make_unique<platform::native::GoogleAnalyticsMobile>(standins);
    _extension->getTracker(_trackingId);
}

// Defined here, where GoogleAnalyticsMobile is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
DeviceGAMobileSender::~DeviceGAMobileSender() = default;

void DeviceGAMobileSender::forward(const std::string& recordText, const sdk::EventMessage& message, const Callback& callback) {
    if (!_extension) return;
    const Value event = Value::parse(recordText);
    if (!event.isMap()) throw std::runtime_error("the gamEvent record of " + message.describe() + " is no JSON object");
    Logger::log("--- GA Mobile sender. sendGAMEvent() method invoked --- Event=" + event["category"].asString());
    auto& tracker = _extension->getTracker(_trackingId);
    // A lower number means more important: with the default limit of 1000, 999 is sent and 1000 is
    // dropped, without a callback.
    if (importanceOf(event) >= (_conf ? _conf->gamMinEventImportanceToSkip() : 1000)) return;
    const std::string action = event["action"].asString();
    const Value& params = event["params"];
    // Presence counts, not the value: an isPurchase of false still marks a purchase, only a
    // missing or null one does not.
    const bool purchase = message.payload.has("isPurchase") && !message.payload["isPurchase"].isNull();
    const bool succeeded = message.payload["TransactionResult"].str() == "Success";
    if (purchase && succeeded) {
        // The item and transaction hits must carry the same id to belong together, so it is built
        // once, from the current milliseconds.
        const std::string transactionId = "id_" + std::to_string(sdk::utils::DateUtils::nowMs());
        const double price = params.isMap() ? params["price"].asNumber() : 0;
        const std::optional<std::string> currency =
            params.isMap() && params["currencyCode"].isString() ? std::optional<std::string>(params["currencyCode"].str()) : std::nullopt;
        Logger::log("--- GAM sender. Send purchase info=" + message.describe());
        // One pack is bought: its coins are the pack's content, not a count of packs.
        tracker.sendItem(transactionId, action, action, price, std::nullopt, 1, currency);
        traceHit(PROVIDER, "item", message);
        tracker.sendTransaction(transactionId, "", price, 0, 0, currency);
        traceHit(PROVIDER, "transaction", message);
    } else if (message.payload.has("isPageView") && !message.payload["isPageView"].isNull()) {
        tracker.sendScreenView(action);
        traceHit(PROVIDER, "screenView", message);
    } else {
        const Value& label = event["label"];
        const Value& value = event["value"];
        // A label that is no text is left out, and a value that is no number is sent as 0.
        tracker.sendEvent(event["category"].asString(), action,
                          label.isString() ? std::optional<std::string>(label.str()) : std::nullopt,
                          value.isNumber() ? value.asNumber() : 0, params);
        traceHit(PROVIDER, "event", message);
    }
    if (callback) callback(sdk::impl::HttpClient::COMPLETE);
}

}  // namespace tavrin::analytics::gamobile
