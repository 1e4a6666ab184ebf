#pragma once
// The app-wide bus with two independent channels:
//  - general: event objects heard by listeners of their type or of their class
//    on a topic; poolable events go back to their pool after the dispatch;
//  - scene: scene events heard by listeners of (type, topic) in registration order.
// A listener is identified by a token (returned when a plain function is
// added), by (owner, member), or by an explicit ListenerKey; adding the same
// identity twice for one (type, topic) keeps one registration. On both
// channels a listener may add or remove listeners, or dispatch, during a call.
// No topic and the empty text are the same topic; a listener without a topic
// hears only dispatches without one.
#include <functional>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"

namespace core::eventbus {

class IQovEventBus {
public:
    using Event = platform::events::Event;
    using Listener = platform::events::Listener;
    using ListenerKey = platform::events::ListenerKey;

    static constexpr std::string_view QUALIFIED_NAME = "core::eventbus::IQovEventBus";

    virtual ~IQovEventBus() = default;

    // General channel.
    virtual bool addEventListener(std::string_view type, const ListenerKey& key, Listener listener, std::string_view topic = {}) = 0;
    virtual void removeEventListener(std::string_view type, const ListenerKey& key, std::string_view topic = {}) = 0;
    virtual bool addEventClassListener(std::type_index eventClass, const ListenerKey& key, Listener listener,
                                       std::string_view topic = {}) = 0;
    virtual void removeEventClassListener(std::type_index eventClass, const ListenerKey& key, std::string_view topic = {}) = 0;
    virtual bool dispatchEvent(Event& event, std::string_view topic = {}) = 0;

    // Scene channel.
    virtual void addSceneEventListener(std::string_view type, const ListenerKey& key, Listener listener, std::string_view topic = {}) = 0;
    virtual void removeSceneEventListener(std::string_view type, const ListenerKey& key, std::string_view topic = {}) = 0;
    virtual void removeAllSceneEventListeners() = 0;
    virtual void dispatchSceneEvent(Event& event, std::string_view topic = {}) = 0;
    // Dispatches a pooled scene event (not bubbling) and clears it afterwards:
    // listeners keep no reference to it.
    virtual void dispatchSceneEventWith(std::string_view type, platform::data::Value data = {}, std::string_view topic = {}) = 0;

    // --- Conveniences over the operations above ---

    // A plain function: the returned token removes it.
    ListenerKey addEventListener(std::string_view type, Listener listener, std::string_view topic = {}) {
        ListenerKey key = ListenerKey::newToken();
        addEventListener(type, key, std::move(listener), topic);
        return key;
    }
    template <class T>
    bool addEventListener(std::string_view type, T* owner, void (T::*member)(Event&), std::string_view topic = {}) {
        return addEventListener(type, ListenerKey::member(owner, member), [owner, member](Event& e) { (owner->*member)(e); }, topic);
    }
    template <class T>
    void removeEventListener(std::string_view type, T* owner, void (T::*member)(Event&), std::string_view topic = {}) {
        removeEventListener(type, ListenerKey::member(owner, member), topic);
    }

    // Class listeners hear every event whose class is exactly E.
    template <class E, class T>
    bool addEventClassListener(T* owner, void (T::*member)(E&), std::string_view topic = {}) {
        return addEventClassListener(typeid(E), ListenerKey::member(owner, member),
                                     [owner, member](Event& e) { (owner->*member)(static_cast<E&>(e)); }, topic);
    }
    template <class E, class T>
    void removeEventClassListener(T* owner, void (T::*member)(E&), std::string_view topic = {}) {
        removeEventClassListener(typeid(E), ListenerKey::member(owner, member), topic);
    }
    template <class E>
    ListenerKey addEventClassListener(std::function<void(E&)> listener, std::string_view topic = {}) {
        ListenerKey key = ListenerKey::newToken();
        addEventClassListener(typeid(E), key, [fn = std::move(listener)](Event& e) { fn(static_cast<E&>(e)); }, topic);
        return key;
    }
    template <class E>
    void removeEventClassListener(const ListenerKey& key, std::string_view topic = {}) {
        removeEventClassListener(typeid(E), key, topic);
    }

    ListenerKey addSceneEventListener(std::string_view type, Listener listener, std::string_view topic = {}) {
        ListenerKey key = ListenerKey::newToken();
        addSceneEventListener(type, key, std::move(listener), topic);
        return key;
    }
    template <class T>
    void addSceneEventListener(std::string_view type, T* owner, void (T::*member)(Event&), std::string_view topic = {}) {
        addSceneEventListener(type, ListenerKey::member(owner, member), [owner, member](Event& e) { (owner->*member)(e); }, topic);
    }
    template <class T>
    void removeSceneEventListener(std::string_view type, T* owner, void (T::*member)(Event&), std::string_view topic = {}) {
        removeSceneEventListener(type, ListenerKey::member(owner, member), topic);
    }
};

}  // namespace core::eventbus
