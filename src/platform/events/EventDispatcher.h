#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/Event.h"

namespace platform::events {

using Listener = std::function<void(Event&)>;

// Identity of a listener: a token handed out at registration, or the pair
// (owner, member function). Adding the same identity twice for one type keeps one.
struct ListenerKey {
    const void* owner = nullptr;
    std::array<unsigned char, 16> method{};
    uint64_t token = 0;

    bool operator==(const ListenerKey& o) const {
        return owner == o.owner && method == o.method && token == o.token;
    }
    bool valid() const { return owner != nullptr || token != 0; }

    static ListenerKey newToken();
    // An owner with a small tag, for lambdas that stand for one member.
    static ListenerKey of(const void* owner, uint64_t tag = 0) {
        ListenerKey k;
        k.owner = owner;
        std::memcpy(k.method.data(), &tag, sizeof(tag));
        return k;
    }
    template <class T, class M>
    static ListenerKey member(const T* owner, M T::*m) {
        static_assert(sizeof(m) <= 16, "member pointer too large");
        ListenerKey k;
        k.owner = owner;
        std::memcpy(k.method.data(), &m, sizeof(m));
        return k;
    }
};

class EventDispatcher {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A function listener; the returned key removes it.
    ListenerKey addEventListener(std::string_view type, Listener fn);
    // A listener with an explicit identity; a second add with the same key is ignored.
    void addEventListener(std::string_view type, const ListenerKey& key, Listener fn);
    template <class T>
    void addEventListener(std::string_view type, T* owner, void (T::*m)(Event&)) {
        addEventListener(type, ListenerKey::member(owner, m), [owner, m](Event& e) { (owner->*m)(e); });
    }

    void removeEventListener(std::string_view type, const ListenerKey& key);
    template <class T>
    void removeEventListener(std::string_view type, T* owner, void (T::*m)(Event&)) {
        removeEventListener(type, ListenerKey::member(owner, m));
    }
    // Removes every listener of a type; of every type when `type` is empty.
    void removeEventListeners(std::string_view type = {});
    // Removes every listener whose key names this owner.
    void removeListenersOf(const void* owner);

    bool hasEventListener(std::string_view type) const;
    bool hasEventListener(std::string_view type, const ListenerKey& key) const;
    size_t listenerCount(std::string_view type) const;

    // Dispatches to this object and, when the event bubbles, up the parent chain.
    // Listeners removed during the dispatch are not called; listeners added
    // during it are called from the next dispatch on.
    virtual void dispatchEvent(Event& event);
    // Dispatches a pooled event, returned to the pool afterwards.
    void dispatchEventWith(std::string_view type, bool bubbles = false, data::Value data = {});

protected:
    // The next dispatcher up when an event bubbles (display objects: the parent).
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // Calls this object's own listeners; false when propagation was stopped.
    // With `since`, only those added at or after that mark.
    void invokeListeners(Event& event, uint64_t since = 0);
    // A mark of "now" among the listeners: those added from here on are at or after it.
    uint64_t listenerMark() const { return _nextSerial; }
    // Dispatches a pooled event (not bubbling) to the listeners added at or
    // after `since` only.
    void dispatchEventWithSince(std::string_view type, uint64_t since, data::Value data = {});

private:
    struct Entry {
        ListenerKey key;
        Listener fn;
        bool alive = true;
        uint64_t serial = 0;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;
    std::map<std::string, EntryList, std::less<>> _listeners;
    uint64_t _nextSerial = 1;
};

}  // namespace platform::events
