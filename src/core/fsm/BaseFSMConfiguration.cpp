/*
 * Checks a configuration before a machine is built from it. The checks run from the state list to
 * the transitions and then the initial state, and the first failure throws, so later checks can
 * rely on what earlier ones proved. States are compared by name among themselves but by address
 * when a transition or the initial state refers to them.
 */
#include "core/fsm/BaseFSMConfiguration.h"

#include <algorithm>

#include "core/fsm/State.h"
#include "core/fsm/StateNotFoundError.h"
#include "core/fsm/Transition.h"
#include "core/fsm/WrongStateError.h"

namespace core::fsm {
namespace {
std::string nameOf(const IState* s) { return s ? s->name() : std::string("null"); }
}  // namespace

void BaseFSMConfiguration::addTransition(std::shared_ptr<IState> from, std::shared_ptr<IState> to) {
    addTransition(std::make_shared<Transition>(std::move(from), std::move(to)));
}

void BaseFSMConfiguration::validate() const {
    if (_states.size() < 2) throw StateNotFoundError("You need to add at least 2 states");
    // The size test above puts every entry in at least one pair, so the cast below reaches each of
    // them.
    for (size_t i = 0; i < _states.size(); ++i) {
        for (size_t j = 0; j < _states.size(); ++j) {
            if (i == j) continue;
            const IState* a = _states[i].get();
            const IState* b = _states[j].get();
            // The cast gives null for an empty pointer and also for an IState that does not derive
            // from State, so both are refused here, before name() is called.
            if (!dynamic_cast<const State*>(a) || !dynamic_cast<const State*>(b)) throw WrongStateError("State can't be null!");
            if (a->name() == b->name()) throw WrongStateError("Duplication of state " + a->name());
        }
    }
    if (_transitions.empty()) throw WrongStateError("You need to add at least one transition");
    // Compares addresses: another object with the same name as a listed state counts as unknown.
    const auto listed = [this](const IState* s) {
        return std::any_of(_states.begin(), _states.end(), [s](const std::shared_ptr<IState>& t) { return t.get() == s; });
    };
    for (const std::shared_ptr<ITransition>& t : _transitions) {
        // Must come first, since the message below calls name() on both ends.
        if (!t || !t->from() || !t->to()) throw WrongStateError("Transition can't contain null as states");
        const bool fromFound = listed(t->from());
        if (!fromFound || !listed(t->to()))
            throw WrongStateError("Transition from " + t->from()->name() + " state to " + t->to()->name() +
                                  " state contains unknown " + (fromFound ? "'to'" : "'from'"));
    }
    // A machine cannot be entered without a listed initial state.
    if (!_initialState) throw WrongStateError("Initial state is not set");
    if (!listed(_initialState.get())) throw WrongStateError("Initial state " + nameOf(_initialState.get()) + " is not listed");
}

}  // namespace core::fsm
