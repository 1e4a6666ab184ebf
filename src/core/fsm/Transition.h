#pragma once
#include <memory>

#include "core/fsm/ITransition.h"

namespace core::fsm {

// A directed pair of states; a transition from a state to itself is allowed.
class Transition : public ITransition {
public:
    Transition(std::shared_ptr<IState> from, std::shared_ptr<IState> to) : _from(std::move(from)), _to(std::move(to)) {}
    IState* from() const override { return _from.get(); }
    IState* to() const override { return _to.get(); }

private:
    std::shared_ptr<IState> _from;
    std::shared_ptr<IState> _to;
};

}  // namespace core::fsm
