/*
 * Plays the Tapjoy service on the desktop by asking the hub's script how each start, event or
 * purchase ends. Each is first recorded with the hub and then takes an outcome; a failure throws
 * out of the call, and only a performed event or purchase is added to the object's own list.
 */
#include "platform/native/Tapjoy.h"

#include <stdexcept>

#include "platform/native/Standins.h"

namespace platform::native {

using data::Value;

namespace {
Value text(const std::optional<std::string>& t) { return t ? Value(*t) : Value(); }

// Takes a fresh outcome from the script each time, so a repeat of a failed call may end
// differently.
void perform(Standins& hub, std::string_view name, std::string_view kind) {
    const StandinOutcome o = hub.outcome(name, kind);
    if (!o.performed()) throw std::runtime_error(o.failure());
}
}  // namespace

bool Tapjoy::isSupported(Standins& hub) { return hub.supported(NAME); }

Tapjoy::Tapjoy(Standins& hub) : _hub(hub) { _hub.record(NAME, "create"); }

void Tapjoy::start(const std::string&, const Value& flags) {
    _hub.record(NAME, "start " + flags.dump());
    perform(_hub, NAME, "start");
    // Reached only when perform did not throw, so a failed first start leaves this false.
    _started = true;
}

void Tapjoy::call(std::string_view kind, Value fields) {
    _hub.record(NAME, kind);
    perform(_hub, NAME, kind);
    fields["kind"] = std::string(kind);
    _calls.push_back(std::move(fields));
}

void Tapjoy::trackEvent(const std::string& name, const std::string& category, const std::optional<std::string>& parameter1,
                        const std::optional<std::string>& parameter2, const Value& values) {
    call("event", Value::map({{"name", name}, {"category", category}, {"parameter1", text(parameter1)},
                              {"parameter2", text(parameter2)}, {"values", values}}));
}

void Tapjoy::trackPurchase(const std::string& product, const std::optional<std::string>& currency, double price,
                           const std::string& campaign) {
    call("purchase", Value::map({{"product", product}, {"currency", text(currency)}, {"price", price}, {"campaign", campaign}}));
}

}  // namespace platform::native
