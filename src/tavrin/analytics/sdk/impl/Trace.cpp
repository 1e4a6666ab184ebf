/*
 * Keeps one process-wide sink and looks it up at each emit, so a replaced sink takes effect from
 * the next entry; with none set, entries go to PlayEvents.
 */
#include "tavrin/analytics/sdk/impl/Trace.h"

#include "platform/runtime/PlayEvents.h"

namespace tavrin::analytics::sdk::impl {

namespace {
Trace::Sink& sink() {
    static Trace::Sink s;
    return s;
}
}  // namespace

Trace::Sink Trace::setSink(Sink s) {
    Sink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

bool Trace::active() { return bool(sink()) || platform::runtime::PlayEvents::isOpen(); }

void Trace::emit(std::string_view type, const platform::data::Dict& fields) {
    if (sink())
        sink()(type, fields);
    else
        platform::runtime::PlayEvents::emit(type, fields);
}

void Trace::dropped(const std::optional<std::string>& eventName, std::string_view reason) {
    if (!active()) return;
    // The "event" key stays in the entry even without a name; its value is then an empty Value.
    emit(DROPPED, {{"event", eventName ? platform::data::Value(*eventName) : platform::data::Value()},
                   {"reason", std::string(reason)}});
}

}  // namespace tavrin::analytics::sdk::impl
