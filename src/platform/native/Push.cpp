/*
 * Answers push registration with a token event and keeps the player's tags in a saved state value.
 * init() takes the scripted outcome and queues one of the two token events; the tag methods work
 * without it, since each loads the state itself on first use.
 */
#include "platform/native/Push.h"

#include <utility>

#include "platform/native/Standins.h"

namespace platform::native {
using data::Dict;
using data::Value;

bool Push::isSupported(Standins& hub) { return hub.supported(NAME); }

Push::Push(Standins& hub) : _hub(hub) { _hub.record(NAME, "create"); }

bool Push::notificationsAvailable() {
    _hub.record(NAME, "notificationsAvailable");
    // Only "fail" and "cancel" give false; a late or lost answer still counts as available.
    return _hub.outcome(NAME, "notificationsAvailable").performed();
}

void Push::ensureLoaded() {
    if (_loaded) return;
    _loaded = true;
    _state = _hub.store().load(STATE, [](Value& state, std::vector<std::string>& faults) {
        // Absent tags are fine. Tags of another type are reported and removed, and the rest of the
        // state is kept.
        if (std::as_const(state)["tags"].isNull() || state["tags"].isMap()) return;
        faults.push_back("\"tags\" is not an object");
        state.map().erase("tags");
    });
}

void Push::init(const std::string&, const std::string&, bool flag) {
    _hub.record(NAME, std::string("init ") + (flag ? "true" : "false"));
    // Set before the outcome is known, so initialized() stays true after a failed registration.
    _initialized = true;
    ensureLoaded();
    // The operation is named "register", so a script entry must be "push.register", not
    // "push.init".
    const StandinOutcome o = _hub.outcome(NAME, "register");
    if (!o.performed()) {
        const std::string error = o.failure();
        _hub.later([this, error] { dispatchEventWith(TOKEN_REGISTRATION_FAILED, false, Value::map({{"error", error}})); });
        return;
    }
    _hub.answer(o, [this] { dispatchEventWith(TOKEN_REGISTERED, false, Value(Dict())); });
}

// Adds or overwrites and never removes: {a: 1, b: 2} with {b: 3} sent becomes {a: 1, b: 3}, saved
// at once.
void Push::sendTags(const Value& tags) {
    _hub.record(NAME, "sendTags " + tags.dump());
    ensureLoaded();
    Value& stored = _state["tags"];
    if (!stored.isMap()) stored = Value(Dict());
    for (const auto& [k, v] : tags.asMap()) stored.map().set(k, v);
    _hub.store().save(STATE, _state);
}

Value Push::tags() {
    ensureLoaded();
    return std::as_const(_state)["tags"];
}

}  // namespace platform::native
