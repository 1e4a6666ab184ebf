/*
 * Runs a state machine whose states are indexed by name and whose transitions are indexed by a
 * text built from both names. A change checks the transition, announces it, exits the old state,
 * switches, announces again and enters the new state. Callbacks may dispose the machine or start
 * another change, so the code holds shared pointers and tests _disposed after each callback that
 * more steps follow.
 */
#include "core/fsm/DefaultFSM.h"

#include "core/common/logger/Logger.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/fsm/FSMEvent.h"
#include "core/fsm/StateNotFoundError.h"
#include "core/fsm/WrongStateError.h"
#include "core/poolmanager/IPoolManager.h"

namespace core::fsm {

// The header spells the type key out a second time; the build stops if the two texts differ.
static_assert(DefaultFSM::EVENT_OBJECT_TYPE == FSMEvent::QUALIFIED_NAME);

DefaultFSM::DefaultFSM(std::string name, eventbus::IQovEventBus* eventBus, poolmanager::IPoolManager* poolManager,
                       std::optional<std::string> topic)
    : _name(std::move(name)), _eventBus(eventBus), _poolManager(poolManager), _eventsTopic(std::move(topic)) {
    if (!_poolManager) common::logger::Logger::trace("---- Info. FSM doesn't use PoolManager ----");
}

void DefaultFSM::initialaize(const IFSMConfiguration& configuration) {
    // Throws before any member is changed, and guarantees that the pointers used below are not
    // null.
    configuration.validate();
    for (const std::shared_ptr<IState>& state : configuration.getStates()) {
        _states[state->name()] = state;
        // Set before the initial enter, so that a state can reach its machine from there.
        state->setFsm(this);
    }
    // States "idle" and "run" give the key "from idle to run"; goToState must build exactly the
    // same text. A repeated pair replaces the earlier entry.
    for (const std::shared_ptr<ITransition>& t : configuration.getTransitions())
        _transitions["from " + t->from()->name() + " to " + t->to()->name()] = t;
    _initialState = configuration.getInitialState();
    _currentState = _initialState;
    std::shared_ptr<IState> entered = _currentState;  // held: enter may move on at once
    entered->enter();
}

IState* DefaultFSM::getStateByName(std::string_view name) const {
    auto it = _states.find(name);
    return it == _states.end() ? nullptr : it->second.get();
}

IState* DefaultFSM::goToState(std::string_view name) {
    // Keeps the machine alive until return. If no shared_ptr owns it, lock() gives an empty
    // pointer instead of throwing.
    std::shared_ptr<DefaultFSM> self = weak_from_this().lock();
    auto it = _states.find(name);
    if (it == _states.end())
        throw StateNotFoundError("State " + std::string(name) + " didn't registred in FSM(" + _name + ")");
    std::shared_ptr<IState> target = it->second;
    std::shared_ptr<IState> left = _currentState;
    const std::string currentName = left ? left->name() : std::string("null");
    if (!_transitions.count("from " + currentName + " to " + target->name()))
        throw WrongStateError("Wrong transition from state " + currentName + " to state " + target->name() + " in FSM(" +
                              _name + ")");
    // A listener or an exit may dispose the machine: the change stops there.
    announce(FSMEvent::BEFORE_STATE_CHANGE, left.get(), target.get());
    if (_disposed) return _currentState.get();
    // A listener may have changed the state meanwhile (a change runs whole
    // inside the dispatch that asks for it): the state left is the one the
    // machine is in now.
    left = _currentState;
    if (left) left->exit();
    if (_disposed) return _currentState.get();
    // Switched before the second announcement, so its listeners already see the new state as
    // current, though its enter has not run yet.
    _currentState = target;
    announce(FSMEvent::AFTER_STATE_CHANGE, left.get(), target.get());
    if (_disposed) return _currentState.get();
    target->enter();
    return target.get();
}

// Does nothing without a bus. The event carries raw state pointers, which stay valid during the
// dispatch because goToState holds both states.
void DefaultFSM::announce(std::string_view type, IState* from, IState* to) {
    if (!_eventBus) return;
    std::shared_ptr<FSMEvent> event;
    if (_poolManager) event = _poolManager->getObject<FSMEvent>(type);
    // Covers both a missing pool manager and a pool that returned no event.
    if (!event) event = std::make_shared<FSMEvent>(type);
    event->fromState = from;
    event->toState = to;
    event->fsmName = _name;
    _eventBus->dispatchEvent(*event, _eventsTopic ? std::string_view(*_eventsTopic) : std::string_view());
}

void DefaultFSM::dispose() {
    // Set first, so that a change further up the call stack stops at its next test. The states
    // stay in the table, and that change can still return the current one.
    _disposed = true;
    for (auto& [name, state] : _states) state->dispose();
    _eventBus = nullptr;
    _poolManager = nullptr;
    _eventsTopic.reset();
}

}  // namespace core::fsm
