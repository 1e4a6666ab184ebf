/*
 * Links two states in one direction; the returned pointers pass no ownership.
 */
#pragma once
#include "core/fsm/IState.h"

namespace core::fsm {

class ITransition {
public:
    virtual ~ITransition() = default;
    virtual IState* from() const = 0;
    virtual IState* to() const = 0;
};

}  // namespace core::fsm
