#pragma once
// The general channel: event objects heard by listeners of their type or of
// their class, each on a topic (no topic and the empty text are the same
// topic). Type listeners are called before class listeners. Removal and
// addition during a dispatch follow the rules of ListenerRegistry.
#include <string_view>
#include <typeindex>

#include "core/eventbus/ListenerRegistry.h"

namespace core::eventbus {

class GeneralEventBus {
public:
    using Event = platform::events::Event;
    using Listener = platform::events::Listener;
    using ListenerKey = platform::events::ListenerKey;

    bool addEventListener(std::string_view type, const ListenerKey& key, Listener listener, std::string_view topic = {});
    void removeEventListener(std::string_view type, const ListenerKey& key, std::string_view topic = {});
    bool addEventClassListener(std::type_index eventClass, const ListenerKey& key, Listener listener, std::string_view topic = {});
    void removeEventClassListener(std::type_index eventClass, const ListenerKey& key, std::string_view topic = {});
    // True when at least one listener heard the event.
    bool dispatchEvent(Event& event, std::string_view topic = {});

    size_t listenerCount(std::string_view type, std::string_view topic = {}) const;
    size_t classListenerCount(std::type_index eventClass, std::string_view topic = {}) const;

private:
    ListenerRegistry<std::string, TextHash, std::equal_to<>> _typeListeners;
    ListenerRegistry<std::type_index> _classListeners;
};

}  // namespace core::eventbus
