#pragma once
#include <string>
#include <string_view>

#include "core/fsm/IFSMConfiguration.h"
#include "core/fsm/IState.h"

namespace core::fsm {

class IFSM {
public:
    virtual ~IFSM() = default;
    // Validates, indexes the states and transitions, then enters the initial state.
    virtual void initialaize(const IFSMConfiguration& configuration) = 0;
    virtual const std::string& getName() const = 0;
    virtual IState* getCurrentState() const = 0;
    // Moves along a configured transition; returns the new current state.
    virtual IState* goToState(std::string_view name) = 0;
    virtual IState* getStateByName(std::string_view name) const = 0;
    // Disposes every state (without exit) and drops the bus; the machine is not used again.
    virtual void dispose() = 0;
};

}  // namespace core::fsm
