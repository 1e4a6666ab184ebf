/*
 * Turns the calls on trackers into hit values and passes them to one shared hit(), which asks the
 * hub for the scripted outcome and then either throws or stores the hit. Trackers refer back to
 * the service that owns them, so they must not be used after it is gone.
 */
#include "platform/native/GoogleAnalyticsMobile.h"

#include <cmath>
#include <stdexcept>

#include "platform/native/Standins.h"

namespace platform::native {

using data::Value;

namespace {
// An absent text becomes an empty Value, which keeps it distinct from a text that is present but
// "".
Value text(const std::optional<std::string>& t) { return t ? Value(*t) : Value(); }
// JSON has no form for NaN or infinity, so these become an empty Value.
Value number(double n) { return std::isfinite(n) ? Value(n) : Value(); }
}  // namespace

bool GoogleAnalyticsMobile::isSupported(Standins& hub) { return hub.supported(NAME); }

GoogleAnalyticsMobile::GoogleAnalyticsMobile(Standins& hub) : _hub(hub) { _hub.record(NAME, "create"); }

GoogleAnalyticsMobile::Tracker& GoogleAnalyticsMobile::getTracker(const std::string& trackingId) {
    // Slots are never removed, so a returned reference stays good for the life of the service.
    // Only the first request for an id is recorded.
    auto& slot = _trackers[trackingId];
    if (!slot) {
        _hub.record(NAME, "getTracker");
        slot = std::make_unique<Tracker>(*this, trackingId);
    }
    return *slot;
}

// The call is recorded before the outcome is known, so a failing hit leaves a call record but no
// entry in _hits. Hits of all trackers share that list in call order.
void GoogleAnalyticsMobile::hit(std::string_view kind, Value fields) {
    _hub.record(NAME, kind);
    const StandinOutcome o = _hub.outcome(NAME, kind);
    if (!o.performed()) throw std::runtime_error(o.failure());
    fields["kind"] = std::string(kind);
    _hits.push_back(std::move(fields));
}

void GoogleAnalyticsMobile::Tracker::sendScreenView(const std::string& screenName) {
    _owner.hit("screenView", Value::map({{"screenName", screenName}}));
}

void GoogleAnalyticsMobile::Tracker::sendEvent(const std::string& category, const std::string& action,
                                               const std::optional<std::string>& label, double value, const Value& extra) {
    // extra stays under its own member, so its keys cannot overwrite the event's fields.
    _owner.hit("event", Value::map({{"category", category}, {"action", action}, {"label", text(label)},
                                    {"value", number(value)}, {"extra", extra}}));
}

void GoogleAnalyticsMobile::Tracker::sendItem(const std::string& transactionId, const std::string& name,
                                              const std::string& sku, double price, const std::optional<std::string>& category,
                                              int64_t quantity, const std::optional<std::string>& currency) {
    _owner.hit("item", Value::map({{"transactionId", transactionId}, {"name", name}, {"sku", sku}, {"price", number(price)},
                                   {"category", text(category)}, {"quantity", quantity}, {"currency", text(currency)}}));
}

void GoogleAnalyticsMobile::Tracker::sendTransaction(const std::string& transactionId, const std::string& affiliation,
                                                     double revenue, double tax, double shipping,
                                                     const std::optional<std::string>& currency) {
    _owner.hit("transaction", Value::map({{"transactionId", transactionId}, {"affiliation", affiliation},
                                          {"revenue", number(revenue)}, {"tax", number(tax)}, {"shipping", number(shipping)},
                                          {"currency", text(currency)}}));
}

}  // namespace platform::native
