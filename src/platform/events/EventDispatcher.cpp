/*
 * Stores listeners per type and calls them in the order they were added. Each call round works on
 * a snapshot of shared entries, so listeners may add or remove others while it runs: removal also
 * clears an entry's alive flag, which running snapshots check, and additions go into a new list
 * they do not see. Serial numbers rise with each addition, which lets a dispatch be limited to
 * listeners added since a mark.
 */
#include "platform/events/EventDispatcher.h"

#include <algorithm>
#include <atomic>

#include "platform/events/Scratch.h"

namespace platform::events {

ListenerKey ListenerKey::newToken() {
    // Counting starts at 1 because a key with token 0 and no owner is not valid.
    static std::atomic<uint64_t> next{1};
    ListenerKey k;
    k.token = next.fetch_add(1);
    return k;
}

ListenerKey EventDispatcher::addEventListener(std::string_view type, Listener fn) {
    ListenerKey key = ListenerKey::newToken();
    addEventListener(type, key, std::move(fn));
    return key;
}

void EventDispatcher::addEventListener(std::string_view type, const ListenerKey& key, Listener fn) {
    auto it = _listeners.find(type);
    // The map is searched by string_view, and a std::string is built only for a type that is new.
    if (it == _listeners.end()) it = _listeners.emplace(std::string(type), EntryList{}).first;
    for (const auto& e : it->second)
        if (e->key == key) return;
    // Copy-on-write: a dispatch in progress holds its own snapshot of the list.
    EntryList next = it->second;
    next.push_back(std::make_shared<Entry>(Entry{key, std::move(fn), true, _nextSerial++}));
    it->second = std::move(next);
}

void EventDispatcher::removeEventListener(std::string_view type, const ListenerKey& key) {
    auto it = _listeners.find(type);
    if (it == _listeners.end()) return;
    EntryList next;
    next.reserve(it->second.size());
    for (const auto& e : it->second) {
        // Dropping the entry from the list is not enough, since a snapshot in progress may still
        // hold it; the flag makes that one skip it.
        if (e->key == key)
            e->alive = false;
        else
            next.push_back(e);
    }
    // Types without listeners leave the map, so it does not fill up with empty lists.
    if (next.empty())
        _listeners.erase(it);
    else
        it->second = std::move(next);
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    if (type.empty()) {
        for (auto& [t, list] : _listeners)
            for (auto& e : list) e->alive = false;
        _listeners.clear();
        return;
    }
    auto it = _listeners.find(type);
    if (it == _listeners.end()) return;
    for (auto& e : it->second) e->alive = false;
    _listeners.erase(it);
}

void EventDispatcher::removeListenersOf(const void* owner) {
    for (auto it = _listeners.begin(); it != _listeners.end();) {
        EntryList next;
        for (const auto& e : it->second) {
            // Token keys have a null owner, so removing by a real owner leaves those listeners in
            // place.
            if (e->key.owner == owner)
                e->alive = false;
            else
                next.push_back(e);
        }
        if (next.empty()) {
            it = _listeners.erase(it);
        } else {
            it->second = std::move(next);
            ++it;
        }
    }
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    auto it = _listeners.find(type);
    return it != _listeners.end() && !it->second.empty();
}

bool EventDispatcher::hasEventListener(std::string_view type, const ListenerKey& key) const {
    auto it = _listeners.find(type);
    if (it == _listeners.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](const auto& e) { return e->key == key; });
}

size_t EventDispatcher::listenerCount(std::string_view type) const {
    auto it = _listeners.find(type);
    return it == _listeners.end() ? 0 : it->second.size();
}

void EventDispatcher::invokeListeners(Event& event, uint64_t since) {
    auto it = _listeners.find(event.type());
    if (it == _listeners.end()) return;
    Scratch<std::shared_ptr<Entry>> snapshot;  // listeners may add or remove during the calls
    snapshot->assign(it->second.begin(), it->second.end());
    event._currentTarget = this;
    for (const auto& e : *snapshot) {
        // With since 5, entries with serials 3 and 4 are skipped and 5 onwards are called; the
        // default 0 lets all serials through, as they start at 1.
        if (!e->alive || e->serial < since) continue;
        e->fn(event);  // the snapshot keeps the entry alive even if it is removed inside the call
        if (event.stopsImmediatePropagation()) break;
    }
}

void EventDispatcher::dispatchEvent(Event& event) {
    // A target that is already set is kept, so an event passed on by another dispatcher still
    // names its first one.
    if (!event._target) event._target = this;
    if (!event.bubbles()) {
        invokeListeners(event);
        return;
    }
    // The chain is fixed before the first call, so re-parenting inside a listener
    // does not change who hears this event.
    Scratch<EventDispatcher*> chain;
    for (EventDispatcher* d = this; d; d = d->bubbleParent()) chain->push_back(d);
    for (EventDispatcher* d : *chain) {
        d->invokeListeners(event);
        if (event.stopsPropagation()) break;
    }
}

void EventDispatcher::dispatchEventWith(std::string_view type, bool bubbles, data::Value data) {
    // A bubbling event must go out even with no listener here, because a parent may have one.
    if (!bubbles && !hasEventListener(type)) return;
    // The destructor returns the event to the pool even when a listener throws. Until then it is
    // out of the pool, so a nested dispatch gets a different event.
    struct Pooled {
        Event* e;
        ~Pooled() { Event::toPool(e); }
    } pooled{Event::fromPool(type, bubbles, std::move(data))};
    dispatchEvent(*pooled.e);
}

void EventDispatcher::dispatchEventWithSince(std::string_view type, uint64_t since, data::Value data) {
    if (!hasEventListener(type)) return;
    struct Pooled {
        Event* e;
        ~Pooled() { Event::toPool(e); }
    } pooled{Event::fromPool(type, false, std::move(data))};
    // This path skips dispatchEvent, which would otherwise set the target.
    pooled.e->_target = this;
    invokeListeners(*pooled.e, since);
}

}  // namespace platform::events
