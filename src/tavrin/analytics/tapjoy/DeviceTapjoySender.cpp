/*
 * Starts the Tapjoy extension once, in the constructor, and then hands it one record at a time.
 * forward parses the JSON text that TapjoyEvent produces, drops records by importance, and chooses
 * between the purchase path and the plain event path from a flag in the message payload. The
 * presence of _extension decides whether anything is tracked at all.
 */
#include "tavrin/analytics/tapjoy/DeviceTapjoySender.h"

#include <cstdlib>
#include <stdexcept>

#include "core/common/logger/Logger.h"
#include "platform/native/Standins.h"
#include "platform/native/Tapjoy.h"
#include "tavrin/analytics/sdk/impl/HttpClient.h"

namespace tavrin::analytics::tapjoy {

using core::common::logger::Logger;
using platform::data::Value;

namespace {
// TapjoyEvent writes an absent parameter as null, which comes back here as nullopt and so stays
// distinct from an empty text.
std::optional<std::string> text(const Value& v) { return v.isString() ? std::optional<std::string>(v.str()) : std::nullopt; }
}  // namespace

DeviceTapjoySender::DeviceTapjoySender(std::shared_ptr<const AnalyticConfiguration> configuration,
                                       platform::native::Standins* hub)
    : _conf(std::move(configuration)) {
    // Both the configuration and its Tapjoy settings may be missing; the extension then starts
    // with an empty key and default flags.
    const TapjoyInfo* info = _conf ? _conf->tjInfo().get() : nullptr;
    const Value flags = info ? info->flags() : Value();
    Logger::log("--- Tapjoy sender: Tapjoy set-up starts, flags=" + flags.dump());
    platform::native::Standins& standins = hub ? *hub : platform::native::Standins::current();
    if (!platform::native::Tapjoy::isSupported(standins)) {
        Logger::log("--- Tapjoy sender: the device has no Tapjoy extension; nothing is tracked");
        // _extension stays empty, which makes forward return at once for every message.
        return;
    }
    _extension = std::make_unique<platform::native::Tapjoy>(standins);
    _extension->start(info ? info->sdkKey() : std::string(), flags);
}

// Defined here because the header only forward-declares Tapjoy, and unique_ptr needs the complete
// type to delete it.
DeviceTapjoySender::~DeviceTapjoySender() = default;

void DeviceTapjoySender::forward(const std::string& recordText, const sdk::EventMessage& message, const Callback& callback) {
    // Without an extension the message ends here, with no trace hit and no callback.
    if (!_extension) return;
    const Value event = Value::parse(recordText);
    if (!event.isMap()) throw std::runtime_error("the tjEvent record of " + message.describe() + " is no JSON object");
    Logger::log("--- Tapjoy sender. sendTJEvent() method invoked --- Event=" + event["category"].asString());
    // A lower number means more important to keep: with the fallback limit 1000, importance 999 is
    // sent and 1000 is skipped. A skipped record does not reach the callback either.
    if (importanceOf(event) >= (_conf ? _conf->tjMinEventImportanceToSkip() : 1000)) return;
    const std::string name = event["name"].asString();
    // Only the presence of a non-null flag counts; its value is not read, so even false would
    // select the purchase path.
    const bool purchase = message.payload.has("isPurchase") && !message.payload["isPurchase"].isNull();
    if (purchase) {
        const std::string priceText = event["param1"].asString();
        // For a purchase the converter puts the price in param1 and the currency code in param2.
        // strtod yields 0 when the text does not begin with a number.
        const double price = std::strtod(priceText.c_str(), nullptr);
        const std::optional<std::string> currency = text(event["param2"]);
        Logger::log("--- Tapjoy sender. Send purchase info=" + message.describe());
        // Any other result skips the purchase call but still goes out as the event below.
        if (message.payload["TransactionResult"].str() == "Success") {
            _extension->trackPurchase(name, currency, price, CAMPAIGN);
            traceHit(PROVIDER, "purchase", message);
        }
        _extension->trackEvent(name, "purchase", "price=" + priceText, "currency=" + currency.value_or(""), event["values"]);
    } else {
        _extension->trackEvent(name, event["category"].asString(), text(event["param1"]), text(event["param2"]),
                               event["values"]);
    }
    // A successful purchase therefore leaves two hits, "purchase" and "event"; everything else
    // that gets this far leaves one.
    traceHit(PROVIDER, "event", message);
    if (callback) callback(sdk::impl::HttpClient::COMPLETE);
}

}  // namespace tavrin::analytics::tapjoy
