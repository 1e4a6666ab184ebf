#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/eventbus/ListenerRegistry.h"
#include "core/fsm/IFSM.h"
#include "core/fsm/ITransition.h"

namespace core::eventbus {
class IQovEventBus;
}
namespace core::poolmanager {
class IPoolManager;
}

namespace core::fsm {

// A named machine. Created by the factory and held by shared_ptr: a change
// keeps the machine alive even when its owner drops it inside a callback.
class DefaultFSM : public IFSM, public std::enable_shared_from_this<DefaultFSM> {
public:
    // The type key of the change events' pools.
    static constexpr std::string_view EVENT_OBJECT_TYPE = "core::fsm::FSMEvent";

    DefaultFSM(std::string name, eventbus::IQovEventBus* eventBus, poolmanager::IPoolManager* poolManager,
               std::optional<std::string> topic = std::nullopt);

    void initialaize(const IFSMConfiguration& configuration) override;
    const std::string& getName() const override { return _name; }
    IState* getCurrentState() const override { return _currentState.get(); }
    IState* goToState(std::string_view name) override;
    IState* getStateByName(std::string_view name) const override;
    void dispose() override;

private:
    void announce(std::string_view type, IState* from, IState* to);

    std::string _name;
    std::shared_ptr<IState> _currentState;
    std::unordered_map<std::string, std::shared_ptr<IState>, eventbus::TextHash, std::equal_to<>> _states;
    std::unordered_map<std::string, std::shared_ptr<ITransition>, eventbus::TextHash, std::equal_to<>> _transitions;
    std::shared_ptr<IState> _initialState;
    eventbus::IQovEventBus* _eventBus;
    poolmanager::IPoolManager* _poolManager;
    std::optional<std::string> _eventsTopic;
    bool _disposed = false;
};

}  // namespace core::fsm
