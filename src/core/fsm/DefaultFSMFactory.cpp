/*
 * Builds machines that share one bus and one pool manager, and makes the change events for the
 * pools it registers under the two event types. The pool manager receives a pointer to this
 * factory, so the factory must outlive its use by the pools.
 */
#include "core/fsm/DefaultFSMFactory.h"

#include "core/fsm/DefaultFSM.h"
#include "core/fsm/FSMEvent.h"
#include "core/poolmanager/IPoolManager.h"

namespace core::fsm {

DefaultFSMFactory::DefaultFSMFactory(eventbus::IQovEventBus* eventBus, poolmanager::IPoolManager* poolManager)
    : _eventBus(eventBus), _poolManager(poolManager) {
    // Without a pool manager there is nothing to register; the machines then allocate their events
    // themselves.
    if (!_poolManager) return;
    for (std::string_view info : {FSMEvent::BEFORE_STATE_CHANGE, FSMEvent::AFTER_STATE_CHANGE})
        _poolManager->registerObjectPool<FSMEvent>(info, this, 20, 2);
}

std::shared_ptr<IFSM> DefaultFSMFactory::createFSM(std::string name, const IFSMConfiguration& configuration,
                                                   std::optional<std::string> topic) {
    auto fsm = std::make_shared<DefaultFSM>(std::move(name), _eventBus, _poolManager, std::move(topic));
    // Runs once the shared_ptr exists, so an initial enter that calls goToState can already lock
    // the machine. If validation throws, the new machine is released.
    fsm->initialaize(configuration);
    return fsm;
}

std::shared_ptr<poolmanager::IPoolable> DefaultFSMFactory::createObject(std::string_view type, std::optional<std::string_view> info) {
    if (type != EVENT_OBJECT_TYPE || !info) return nullptr;
    if (*info == FSMEvent::AFTER_STATE_CHANGE) return std::make_shared<FSMEvent>(FSMEvent::AFTER_STATE_CHANGE);
    if (*info == FSMEvent::BEFORE_STATE_CHANGE) return std::make_shared<FSMEvent>(FSMEvent::BEFORE_STATE_CHANGE);
    return nullptr;
}

}  // namespace core::fsm
