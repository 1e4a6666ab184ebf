#pragma once
// The bus the EventBusModule offers: the general channel handed to a
// GeneralEventBus (giving poolable events back to their pool after each
// dispatch when switched on), and the scene channel kept here.
#include <string>
#include <string_view>

#include "core/eventbus/GeneralEventBus.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/eventbus/ListenerRegistry.h"
#include "platform/data/Value.h"

namespace core::app {
class IApplicationContext;
}
namespace core::poolmanager {
class IPoolManager;
}

namespace core::eventbus {

class EventBusProxy : public IQovEventBus {
public:
    // The module parameter that switches the return of poolable events on;
    // only the flag true (not a truthy text or number) counts.
    static constexpr std::string_view PARAM_USE_POOLMANAGER = "param.EventBusModule.usePoolManager";

    // Without params there is no pool manager and no return of pooled events.
    EventBusProxy(app::IApplicationContext* context, const platform::data::Dict* params);
    EventBusProxy(poolmanager::IPoolManager* poolManager, const platform::data::Dict* params);

    using IQovEventBus::addEventClassListener;
    using IQovEventBus::addEventListener;
    using IQovEventBus::addSceneEventListener;
    using IQovEventBus::removeEventClassListener;
    using IQovEventBus::removeEventListener;
    using IQovEventBus::removeSceneEventListener;

    bool addEventListener(std::string_view type, const ListenerKey& key, Listener listener, std::string_view topic = {}) override;
    void removeEventListener(std::string_view type, const ListenerKey& key, std::string_view topic = {}) override;
    bool addEventClassListener(std::type_index eventClass, const ListenerKey& key, Listener listener,
                               std::string_view topic = {}) override;
    void removeEventClassListener(std::type_index eventClass, const ListenerKey& key, std::string_view topic = {}) override;
    bool dispatchEvent(Event& event, std::string_view topic = {}) override;

    void addSceneEventListener(std::string_view type, const ListenerKey& key, Listener listener, std::string_view topic = {}) override;
    void removeSceneEventListener(std::string_view type, const ListenerKey& key, std::string_view topic = {}) override;
    void removeAllSceneEventListeners() override;
    void dispatchSceneEvent(Event& event, std::string_view topic = {}) override;
    void dispatchSceneEventWith(std::string_view type, platform::data::Value data = {}, std::string_view topic = {}) override;

    bool usesPoolManager() const { return _prmUsePoolManager && _poolManager; }
    const GeneralEventBus& generalBus() const { return _bus; }
    // Length of the scene list of (type, topic), holders marked removed included.
    size_t sceneListLength(std::string_view type, std::string_view topic = {}) const {
        return _sceneEventListeners.listLength(type, topic);
    }
    int sceneDispatchDepth() const { return _sceneEventListeners.depth(); }

private:
    GeneralEventBus _bus;
    poolmanager::IPoolManager* _poolManager = nullptr;
    bool _prmUsePoolManager = false;
    ListenerRegistry<std::string, TextHash, std::equal_to<>> _sceneEventListeners;
};

}  // namespace core::eventbus
