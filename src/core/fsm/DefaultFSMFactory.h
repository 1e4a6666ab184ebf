#pragma once
#include "core/fsm/IFSMFactory.h"
#include "core/poolmanager/IObjectFactory.h"

namespace core::eventbus {
class IQovEventBus;
}
namespace core::poolmanager {
class IPoolManager;
}

namespace core::fsm {

// Creates machines over one bus and pool manager; registers the two pools of
// the change events (20 initial, growing by 2) and fills them.
class DefaultFSMFactory : public IFSMFactory, public poolmanager::IObjectFactory {
public:
    static constexpr std::string_view EVENT_OBJECT_TYPE = "core::fsm::FSMEvent";

    DefaultFSMFactory(eventbus::IQovEventBus* eventBus, poolmanager::IPoolManager* poolManager);

    std::shared_ptr<IFSM> createFSM(std::string name, const IFSMConfiguration& configuration,
                                    std::optional<std::string> topic = std::nullopt) override;
    std::shared_ptr<poolmanager::IPoolable> createObject(std::string_view type, std::optional<std::string_view> info) override;

private:
    eventbus::IQovEventBus* _eventBus;
    poolmanager::IPoolManager* _poolManager;
};

}  // namespace core::fsm
