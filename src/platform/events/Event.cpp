/*
 * Implements the event and its pool, a stack of owned, cleared events: fromPool takes the last one
 * or allocates when there is none, and toPool puts it back.
 */
#include "platform/events/Event.h"

#include <memory>
#include <vector>

namespace platform::events {
namespace {
std::vector<std::unique_ptr<Event>>& pool() {
    static std::vector<std::unique_ptr<Event>> p;
    return p;
}
}  // namespace

Event::Event(std::string_view type, bool bubbles, data::Value data)
    : _type(type), _bubbles(bubbles), _data(std::move(data)) {}

void Event::reset(std::string_view type, bool bubbles, data::Value data) {
    _type.assign(type);
    _bubbles = bubbles;
    _data = std::move(data);
    _target = nullptr;
    _currentTarget = nullptr;
    _stopsPropagation = false;
    _stopsImmediatePropagation = false;
}

// The caller owns the returned pointer until it hands it to toPool.
Event* Event::fromPool(std::string_view type, bool bubbles, data::Value data) {
    auto& p = pool();
    if (p.empty()) return new Event(type, bubbles, std::move(data));
    Event* e = p.back().release();
    p.pop_back();
    e->reset(type, bubbles, std::move(data));
    return e;
}

void Event::toPool(Event* event) {
    if (!event) return;
    // Clearing on return, not at the next use, keeps an idle event from holding its old payload.
    event->reset({});
    pool().emplace_back(event);
}

size_t Event::poolSize() { return pool().size(); }

}  // namespace platform::events
