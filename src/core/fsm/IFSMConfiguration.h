/*
 * Gives a machine its states, transitions and initial state. DefaultFSM calls validate first and
 * then uses the pointers without testing them, so an implementation must refuse null entries
 * there.
 */
#pragma once
#include <memory>
#include <vector>

#include "core/fsm/IState.h"
#include "core/fsm/ITransition.h"

namespace core::fsm {

class IFSMConfiguration {
public:
    virtual ~IFSMConfiguration() = default;
    virtual const std::vector<std::shared_ptr<IState>>& getStates() const = 0;
    virtual const std::vector<std::shared_ptr<ITransition>>& getTransitions() const = 0;
    virtual std::shared_ptr<IState> getInitialState() const = 0;
    // Throws StateNotFoundError or WrongStateError at the first fault.
    virtual void validate() const = 0;
};

}  // namespace core::fsm
