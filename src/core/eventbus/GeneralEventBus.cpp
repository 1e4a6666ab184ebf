/*
 * Delivers an event through two registries, one keyed by type text and one by C++ class, both
 * narrowed by topic. Adding, removing and counting pass straight to the matching registry;
 * dispatchEvent is where the two meet.
 */
#include "core/eventbus/GeneralEventBus.h"

#include <typeinfo>

namespace core::eventbus {

bool GeneralEventBus::addEventListener(std::string_view type, const ListenerKey& key, Listener listener, std::string_view topic) {
    return _typeListeners.add(type, topic, key, std::move(listener));
}

void GeneralEventBus::removeEventListener(std::string_view type, const ListenerKey& key, std::string_view topic) {
    _typeListeners.remove(type, topic, key);
}

bool GeneralEventBus::addEventClassListener(std::type_index eventClass, const ListenerKey& key, Listener listener,
                                            std::string_view topic) {
    return _classListeners.add(eventClass, topic, key, std::move(listener));
}

void GeneralEventBus::removeEventClassListener(std::type_index eventClass, const ListenerKey& key, std::string_view topic) {
    _classListeners.remove(eventClass, topic, key);
}

bool GeneralEventBus::dispatchEvent(Event& event, std::string_view topic) {
    // The type is copied: a listener may reset a pooled event while it runs.
    const std::string type = event.type();
    size_t heard = _typeListeners.dispatch(type, topic, event);
    // The typeid of the reference is the event's runtime class, so a listener registered for a
    // base class does not hear a derived event. This dispatch runs whatever the first one found: 0
    // type listeners and 1 class listener still give true.
    heard += _classListeners.dispatch(std::type_index(typeid(event)), topic, event);
    return heard > 0;
}

size_t GeneralEventBus::listenerCount(std::string_view type, std::string_view topic) const {
    return _typeListeners.liveCount(type, topic);
}

size_t GeneralEventBus::classListenerCount(std::type_index eventClass, std::string_view topic) const {
    return _classListeners.liveCount(eventClass, topic);
}

}  // namespace core::eventbus
