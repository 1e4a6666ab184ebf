/*
 * Stores the states, transitions and initial state that a concrete configuration adds, and hands
 * them to the machine through the IFSMConfiguration getters. The adders accept anything, null and
 * duplicates included; such faults surface only when validate runs.
 */
#pragma once
// The base of every machine configuration: concrete configurations fill it
// in their constructors.
#include "core/fsm/IFSMConfiguration.h"

namespace core::fsm {

class BaseFSMConfiguration : public IFSMConfiguration {
public:
    // Refers to the vector inside this object, so the result is usable only as long as the
    // configuration lives.
    const std::vector<std::shared_ptr<IState>>& getStates() const override { return _states; }
    const std::vector<std::shared_ptr<ITransition>>& getTransitions() const override { return _transitions; }
    std::shared_ptr<IState> getInitialState() const override { return _initialState; }
    void validate() const override;

protected:
    void addState(std::shared_ptr<IState> state) { _states.push_back(std::move(state)); }
    void addTransition(std::shared_ptr<ITransition> transition) { _transitions.push_back(std::move(transition)); }
    void addTransition(std::shared_ptr<IState> from, std::shared_ptr<IState> to);
    void setInitialState(std::shared_ptr<IState> state) { _initialState = std::move(state); }

private:
    std::vector<std::shared_ptr<IState>> _states;
    std::vector<std::shared_ptr<ITransition>> _transitions;
    std::shared_ptr<IState> _initialState;
};

}  // namespace core::fsm
