/*
 * Carries two separate event channels. General calls are forwarded to the inner bus, and after a
 * dispatch a poolable event may go back to the pool manager; scene calls work on a listener
 * registry held here and never involve that manager. Whether events are returned is settled once,
 * at construction.
 */
#include "core/eventbus/EventBusProxy.h"

#include "core/app/IApplicationContext.h"
#include "core/poolmanager/IPoolManager.h"

namespace core::eventbus {
namespace {
// Missing parameters or a missing entry mean off.
bool flagIn(const platform::data::Dict* params) {
    if (!params) return false;
    const platform::data::Value* v = params->find(EventBusProxy::PARAM_USE_POOLMANAGER);
    return v && v->isTrue();
}
}  // namespace

// Asks the context for the pool manager only when both pointers are set, then delegates to the
// other constructor.
EventBusProxy::EventBusProxy(app::IApplicationContext* context, const platform::data::Dict* params)
    : EventBusProxy(params && context ? context->getRealization<poolmanager::IPoolManager>() : nullptr, params) {}

// The parameters are read here and not kept, so later changes to them have no effect. The pool
// manager is held as a plain pointer, not owned, and must outlive its use in dispatchEvent.
EventBusProxy::EventBusProxy(poolmanager::IPoolManager* poolManager, const platform::data::Dict* params)
    : _poolManager(params ? poolManager : nullptr), _prmUsePoolManager(flagIn(params)) {}

bool EventBusProxy::addEventListener(std::string_view type, const ListenerKey& key, Listener listener, std::string_view topic) {
    return _bus.addEventListener(type, key, std::move(listener), topic);
}

void EventBusProxy::removeEventListener(std::string_view type, const ListenerKey& key, std::string_view topic) {
    _bus.removeEventListener(type, key, topic);
}

bool EventBusProxy::addEventClassListener(std::type_index eventClass, const ListenerKey& key, Listener listener,
                                          std::string_view topic) {
    return _bus.addEventClassListener(eventClass, key, std::move(listener), topic);
}

void EventBusProxy::removeEventClassListener(std::type_index eventClass, const ListenerKey& key, std::string_view topic) {
    _bus.removeEventClassListener(eventClass, key, topic);
}

bool EventBusProxy::dispatchEvent(Event& event, std::string_view topic) {
    const bool result = _bus.dispatchEvent(event, topic);
    // The return comes after both type and class listeners have run, and happens even if nobody
    // heard the event. Callers should treat a poolable event as given away once dispatchEvent is
    // back.
    if (usesPoolManager())
        if (auto* poolable = dynamic_cast<poolmanager::IPoolable*>(&event)) _poolManager->returnObject(*poolable);
    return result;
}

void EventBusProxy::addSceneEventListener(std::string_view type, const ListenerKey& key, Listener listener, std::string_view topic) {
    _sceneEventListeners.add(type, topic, key, std::move(listener));
}

void EventBusProxy::removeSceneEventListener(std::string_view type, const ListenerKey& key, std::string_view topic) {
    _sceneEventListeners.remove(type, topic, key);
}

void EventBusProxy::removeAllSceneEventListeners() { _sceneEventListeners.clear(); }

void EventBusProxy::dispatchSceneEvent(Event& event, std::string_view topic) {
    // A copy, so the lookup text stays intact if a listener changes the event during the dispatch.
    const std::string type = event.type();
    _sceneEventListeners.dispatch(type, topic, event);
}

void EventBusProxy::dispatchSceneEventWith(std::string_view type, platform::data::Value data, std::string_view topic) {
    // The destructor gives the event back on every way out, including an exception thrown by a
    // listener.
    struct Pooled {
        Event* event;
        ~Pooled() { Event::toPool(event); }
    } pooled{Event::fromPool(type, false, std::move(data))};
    dispatchSceneEvent(*pooled.event, topic);
}

}  // namespace core::eventbus
