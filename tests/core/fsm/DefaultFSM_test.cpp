/*
 * Checks a state machine built by a factory from a configuration: which configurations are
 * refused, the order of calls and events in a change, and what happens when callbacks interfere
 * with a change under way. States write their enter, exit and dispose calls into a shared trace,
 * and some listeners add their lines to the same trace, so one vector comparison proves the whole
 * interleaving. The tests usually clear the trace after creation, because building a machine
 * already enters its initial state. Events travel over a bus whose event objects normally come
 * from pools, which the tests inspect after a change.
 */
#include "core/fsm/DefaultFSM.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/eventbus/EventBusProxy.h"
#include "core/fsm/BaseFSMConfiguration.h"
#include "core/fsm/DefaultFSMFactory.h"
#include "core/fsm/FSMEvent.h"
#include "core/fsm/State.h"
#include "core/fsm/StateNotFoundError.h"
#include "core/fsm/Transition.h"
#include "core/fsm/WrongStateError.h"
#include "core/poolmanager/DefaultPoolManagerImplementation.h"
#include "platform/log/Log.h"

using namespace core::fsm;
using core::eventbus::EventBusProxy;
using platform::data::Dict;
using platform::events::Event;

namespace {

using Trace = std::vector<std::string>;

// State that logs its lifecycle into a trace shared by the states of one test. The pointer is
// borrowed, so the trace must be declared before the configuration that holds the states and
// outlive them.
class TracedState : public State {
public:
    TracedState(std::string name, Trace* trace) : State(std::move(name)), _trace(trace) {}
    void enter() override {
        State::enter();
        _trace->push_back("enter " + name());
        // Runs after the trace entry is written, so whatever the callback triggers, such as a
        // nested change, is logged after this state's own "enter" line.
        if (onEnter) onEnter();
    }
    void exit() override {
        State::exit();
        _trace->push_back("exit " + name());
    }
    void dispose() override {
        _trace->push_back("dispose " + name());
        State::dispose();
    }
    // Optional hook that a test may set after construction; while it is empty, entering the state
    // only logs.
    std::function<void()> onEnter;

private:
    Trace* _trace;
};

// A configuration filled from the outside, for the validation table.
class OpenConfiguration : public BaseFSMConfiguration {
public:
    using BaseFSMConfiguration::addState;
    using BaseFSMConfiguration::addTransition;
    using BaseFSMConfiguration::setInitialState;
};

// A, B, C with A->B, B->C, C->A and B->B.
class Abc : public BaseFSMConfiguration {
public:
    // Creates the three states once and passes the same objects to the state list, the transitions
    // and the initial state. That matters because validation matches transition ends by object,
    // not by name.
    explicit Abc(Trace* trace) {
        a = std::make_shared<TracedState>("A", trace);
        b = std::make_shared<TracedState>("B", trace);
        c = std::make_shared<TracedState>("C", trace);
        addState(a);
        addState(b);
        addState(c);
        addTransition(a, b);
        addTransition(b, c);
        addTransition(c, a);
        addTransition(b, b);
        setInitialState(a);
    }
    // Kept public so that tests can set hooks on the states and compare the pointers the machine
    // returns with these objects.
    std::shared_ptr<TracedState> a, b, c;
    using BaseFSMConfiguration::addTransition;
};

// Wiring for one test. The member order is a rule: members are built top to bottom and destroyed
// in reverse, so the pools and parameters exist before the bus that takes their addresses, and the
// factory goes away first.
struct Rig {
    core::poolmanager::DefaultPoolManagerImplementation pools;
    Dict params{{std::string(EventBusProxy::PARAM_USE_POOLMANAGER), true}};
    EventBusProxy bus{&pools, &params};
    DefaultFSMFactory factory{&bus, &pools};
};

}  // namespace

// Each row fills a configuration with one mistake and names the exact message and exception type
// expected when a machine is created from it.
TEST(FSMConfiguration, ValidationMessages) {
    struct Case {
        std::string name;
        std::function<void(OpenConfiguration&)> fill;
        std::string message;
        bool notFound;  // StateNotFoundError rather than WrongStateError
    };
    // Returns a new object on every call, so two calls with "A" give two different states that
    // share a name. The duplicate row relies on this to show that names must be unique.
    auto s = [](const char* n) { return std::make_shared<State>(n); };
    const std::vector<Case> cases = {
        {"one state", [&](OpenConfiguration& c) { c.addState(s("A")); }, "You need to add at least 2 states", true},
        {"duplicate", [&](OpenConfiguration& c) { c.addState(s("A")); c.addState(s("A")); }, "Duplication of state A", false},
        {"null state", [&](OpenConfiguration& c) { c.addState(s("A")); c.addState(nullptr); }, "State can't be null!", false},
        {"no transition", [&](OpenConfiguration& c) { c.addState(s("A")); c.addState(s("B")); },
         "You need to add at least one transition", false},
        {"null end",
         [&](OpenConfiguration& c) {
             auto a = s("A");
             c.addState(a);
             c.addState(s("B"));
             c.addTransition(a, nullptr);
         },
         "Transition can't contain null as states", false},
        {"unknown from",
         [&](OpenConfiguration& c) {
             auto b = s("B");
             c.addState(s("A"));
             c.addState(b);
             c.addTransition(s("X"), b);
         },
         "Transition from X state to B state contains unknown 'from'", false},
        {"unknown to",
         [&](OpenConfiguration& c) {
             auto a = s("A");
             c.addState(a);
             c.addState(s("B"));
             c.addTransition(a, s("B"));  // same name, another object
         },
         "Transition from A state to B state contains unknown 'to'", false},
        {"both unknown",
         [&](OpenConfiguration& c) {
             c.addState(s("A"));
             c.addState(s("B"));
             // With both ends unknown, the 'from' end is reported, which pins the order of the two
             // checks.
             c.addTransition(s("X"), s("Y"));
         },
         "Transition from X state to Y state contains unknown 'from'", false},
        {"no initial state",
         [&](OpenConfiguration& c) {
             auto a = s("A"), b = s("B");
             c.addState(a);
             c.addState(b);
             c.addTransition(a, b);
         },
         "Initial state is not set", false},
        {"initial state not listed",
         [&](OpenConfiguration& c) {
             auto a = s("A"), b = s("B");
             c.addState(a);
             c.addState(b);
             c.addTransition(a, b);
             // A fresh "A" that was never added: sharing a name with a listed state is not enough,
             // the initial state has to be the listed object itself.
             c.setInitialState(s("A"));
         },
         "Initial state A is not listed", false},
    };
    for (const Case& c : cases) {
        OpenConfiguration conf;
        // Filling happens outside the try block, so the add and set calls must accept bad input
        // without throwing; the errors are expected from createFSM alone.
        c.fill(conf);
        Rig rig;
        try {
            rig.factory.createFSM("m", conf);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const StateNotFoundError& e) {
            // The flag checks which exception type arrived, since the message alone would not tell
            // the two handlers apart.
            EXPECT_TRUE(c.notFound) << c.name;
            EXPECT_EQ(e.what(), c.message) << c.name;
        } catch (const WrongStateError& e) {
            EXPECT_FALSE(c.notFound) << c.name;
            EXPECT_EQ(e.what(), c.message) << c.name;
        }
    }
}

TEST(DefaultFSM, InitialStateIsEnteredOnceWithoutAnEvent) {
    Rig rig;
    Trace trace;
    int events = 0;
    // Registered before the machine is created, so an event sent while entering the initial state
    // would be counted.
    rig.bus.addEventClassListener<FSMEvent>([&](FSMEvent&) { ++events; });
    Abc conf(&trace);
    auto fsm = rig.factory.createFSM("m", conf);
    EXPECT_EQ(trace, (Trace{"enter A"}));
    EXPECT_EQ(events, 0);
    EXPECT_EQ(fsm->getCurrentState()->name(), "A");
    EXPECT_EQ(fsm->getName(), "m");
    // Pointer comparison: the machine hands out the configuration's own state objects, not copies.
    // An unknown name gives null here, whereas goToState throws for one.
    EXPECT_EQ(fsm->getStateByName("C"), conf.c.get());
    EXPECT_EQ(fsm->getStateByName("Z"), nullptr);
    EXPECT_EQ(conf.a->fsm(), fsm.get());
}

TEST(DefaultFSM, ChangeCallOrderAndEventsBackInTheirPools) {
    Rig rig;
    Trace trace;
    Abc conf(&trace);
    // The third argument is the topic the machine dispatches on; the listeners below subscribe
    // with the same one.
    auto fsm = rig.factory.createFSM("m", conf, std::string("topic_fsm"));
    std::vector<FSMEvent*> seen;
    // Reads the current state at the moment of dispatch, which shows where the switch happens:
    // still A in the before event, already B in the after event, though B has not been entered
    // yet.
    auto listen = [&](Event& e) {
        auto& ev = static_cast<FSMEvent&>(e);
        // Keeps the address beyond the dispatch in order to look at the object once it is back in
        // its pool. The pools live in the rig, so the pointer is still usable then.
        seen.push_back(&ev);
        trace.push_back(ev.type() + " " + ev.fromState->name() + "->" + ev.toState->name() + " in " + ev.fsmName +
                        " current " + fsm->getCurrentState()->name());
    };
    rig.bus.addEventListener(FSMEvent::BEFORE_STATE_CHANGE, listen, "topic_fsm");
    rig.bus.addEventListener(FSMEvent::AFTER_STATE_CHANGE, listen, "topic_fsm");
    trace.clear();

    IState* result = fsm->goToState("B");
    EXPECT_EQ(result, conf.b.get());
    EXPECT_EQ(trace, (Trace{"fsm.beforeStateChange A->B in m current A", "exit A",
                            "fsm.afterStateChange A->B in m current B", "enter B"}));
    ASSERT_EQ(seen.size(), 2u);
    // Returned events must have dropped their states and machine name, otherwise a pooled object
    // would carry data from one change into the next.
    for (FSMEvent* e : seen) {
        EXPECT_EQ(e->fromState, nullptr);
        EXPECT_EQ(e->toState, nullptr);
        EXPECT_EQ(e->fsmName, "");
    }
    // Both objects of each pool are free again, so the change kept none of them.
    EXPECT_EQ(rig.pools.freeCount(FSMEvent::QUALIFIED_NAME, FSMEvent::BEFORE_STATE_CHANGE), 2u);
    EXPECT_EQ(rig.pools.freeCount(FSMEvent::QUALIFIED_NAME, FSMEvent::AFTER_STATE_CHANGE), 2u);

    // The pools stay at two objects each: events are reused.
    trace.clear();
    // Allowed because B->B was configured. It goes through the full sequence, exit and enter
    // included, instead of being skipped as a change to the same state.
    fsm->goToState("B");  // self transition
    EXPECT_EQ(trace, (Trace{"fsm.beforeStateChange B->B in m current B", "exit B",
                            "fsm.afterStateChange B->B in m current B", "enter B"}));
    fsm->goToState("C");
    EXPECT_EQ(rig.pools.freeCount(FSMEvent::QUALIFIED_NAME, FSMEvent::BEFORE_STATE_CHANGE), 2u);
}

// A refused change must throw before its first side effect. Staying in A is refused because A->A
// was not configured, C is known but not reachable from A, and Nowhere is not a state at all,
// hence the other exception type.
TEST(DefaultFSM, RefusedChangesLeaveTheMachineAlone) {
    Rig rig;
    Trace trace;
    Abc conf(&trace);
    auto fsm = rig.factory.createFSM("GameplayFms", conf);
    int events = 0;
    rig.bus.addEventClassListener<FSMEvent>([&](FSMEvent&) { ++events; });
    trace.clear();
    struct Case {
        std::string target;
        std::string message;
        bool notFound;
    };
    const std::vector<Case> cases = {
        {"A", "Wrong transition from state A to state A in FSM(GameplayFms)", false},
        {"C", "Wrong transition from state A to state C in FSM(GameplayFms)", false},
        {"Nowhere", "State Nowhere didn't registred in FSM(GameplayFms)", true},
    };
    // The rows share one machine, which works because a refused change leaves it in A for the next
    // row.
    for (const Case& c : cases) {
        try {
            fsm->goToState(c.target);
            ADD_FAILURE() << c.target;
        } catch (const StateNotFoundError& e) {
            EXPECT_TRUE(c.notFound);
            EXPECT_EQ(e.what(), c.message);
        } catch (const WrongStateError& e) {
            EXPECT_FALSE(c.notFound);
            EXPECT_EQ(e.what(), c.message);
        }
    }
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(events, 0);
    EXPECT_EQ(fsm->getCurrentState()->name(), "A");
}

TEST(DefaultFSM, EnterMayMoveOnAtOnce) {
    Rig rig;
    Trace trace;
    Abc conf(&trace);
    std::shared_ptr<IFSM> fsm;
    conf.a->onEnter = [&] {
        // Goes through the state's own back pointer, because the local variable is still null
        // while createFSM runs. The back pointer therefore has to be set before the initial state
        // is entered.
        if (conf.a->fsm()) conf.a->fsm()->goToState("B");
    };
    conf.b->onEnter = [&] { conf.b->onEnter = nullptr; };
    fsm = rig.factory.createFSM("AppFms", conf);
    EXPECT_EQ(trace, (Trace{"enter A", "exit A", "enter B"}));
    EXPECT_EQ(fsm->getCurrentState()->name(), "B");
}

TEST(DefaultFSM, WithoutPoolManagerItWorksAndSaysSo) {
    core::poolmanager::DefaultPoolManagerImplementation unusedPools;
    EventBusProxy bus(&unusedPools, nullptr);
    // Must exist before the factory and the machine are created, so that the notice is caught
    // whichever of them logs it. The second count below shows that a change does not repeat it.
    platform::log::Capture capture;
    DefaultFSMFactory factory(&bus, nullptr);
    Trace trace;
    Abc conf(&trace);
    auto fsm = factory.createFSM("m", conf);
    EXPECT_EQ(capture.count("---- Info. FSM doesn't use PoolManager ----"), 1u);
    std::string heard;
    bus.addEventClassListener<FSMEvent>([&](FSMEvent& e) { heard += e.fromState->name() + e.toState->name(); });
    fsm->goToState("B");
    // One "AB" from the before event and one from the after event: without pools both are still
    // sent, with their states filled in.
    EXPECT_EQ(heard, "ABAB");
    EXPECT_EQ(capture.count("---- Info. FSM doesn't use PoolManager ----"), 1u);
}

TEST(DefaultFSM, DisposeDisposesStatesWithoutExit) {
    Rig rig;
    Trace trace;
    Abc conf(&trace);
    auto fsm = rig.factory.createFSM("tile", conf);
    trace.clear();
    fsm->dispose();
    // Sorted because the order in which states are disposed is not part of what is promised. The
    // missing "exit A" is: disposing does not leave the current state.
    std::sort(trace.begin(), trace.end());
    EXPECT_EQ(trace, (Trace{"dispose A", "dispose B", "dispose C"}));
    EXPECT_EQ(conf.a->fsm(), nullptr);
}

TEST(DefaultFSM, OwnerMayDropTheMachineDuringAChange) {
    Rig rig;
    Trace trace;
    Abc conf(&trace);
    auto fsm = rig.factory.createFSM("tile", conf);
    // Disposes the machine and drops the test's strong pointer while goToState is still on the
    // stack, so the call has to finish after its owner has let go.
    conf.b->onEnter = [&] {
        fsm->dispose();
        fsm.reset();
    };
    // A weak pointer adds no owner. Its expiry afterwards proves that nothing, the machine itself
    // included, keeps the object alive once the change is over.
    std::weak_ptr<IFSM> watch = fsm;
    fsm->goToState("B");
    EXPECT_TRUE(watch.expired());
}

// A listener of either change event may dispose the machine: the change stops
// there, and no disposed state is left or entered afterwards.
TEST(DefaultFSM, DisposedByAChangeListenerTheChangeStops) {
    struct Case {
        std::string_view event;
        // Listed in sorted order, as the trace is sorted before comparing. In the after-change row
        // "exit A" really happens first, since that event is sent once the old state has been
        // left.
        Trace expected;
    };
    const std::vector<Case> cases = {
        {FSMEvent::BEFORE_STATE_CHANGE, {"dispose A", "dispose B", "dispose C"}},
        {FSMEvent::AFTER_STATE_CHANGE, {"dispose A", "dispose B", "dispose C", "exit A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event));
        Rig rig;
        Trace trace;
        Abc conf(&trace);
        auto fsm = rig.factory.createFSM("m", conf);
        rig.bus.addEventListener(c.event, [&](Event&) { fsm->dispose(); });
        trace.clear();
        fsm->goToState("B");
        std::sort(trace.begin(), trace.end());
        EXPECT_EQ(trace, c.expected);
    }
}

TEST(DefaultFSMFactory, MakesChangeEventsOnlyForItsPools) {
    Rig rig;
    // No machine has been created yet, so the two pools are registered by setting up the factory.
    EXPECT_TRUE(rig.pools.isObjectPoolRegistered<FSMEvent>(FSMEvent::BEFORE_STATE_CHANGE));
    EXPECT_TRUE(rig.pools.isObjectPoolRegistered<FSMEvent>(FSMEvent::AFTER_STATE_CHANGE));
    auto after = rig.factory.createObject(DefaultFSMFactory::EVENT_OBJECT_TYPE, FSMEvent::AFTER_STATE_CHANGE);
    ASSERT_TRUE(after);
    EXPECT_EQ(std::static_pointer_cast<FSMEvent>(after)->type(), "fsm.afterStateChange");
    // Both the object type and the event type must match; an unknown value in either place gives
    // null, not an exception.
    EXPECT_EQ(rig.factory.createObject(DefaultFSMFactory::EVENT_OBJECT_TYPE, "other"), nullptr);
    EXPECT_EQ(rig.factory.createObject("other", FSMEvent::AFTER_STATE_CHANGE), nullptr);
}

// A listener of the before-change event asks for a change of its own: that
// change runs whole inside the dispatch, and the outer change then leaves the
// state the machine is in by then and names it in its after-change event.
TEST(DefaultFSM, AChangeAskedForInsideABeforeChangeListener) {
    struct Case {
        const char* inner;
        Trace expected;
    };
    const Case cases[] = {
        {"C",
         {"before A->B current A", "before A->C current A", "exit A", "after A->C current C", "enter C", "exit C",
          "after C->B current B", "enter B"}},
        {"B",
         {"before A->B current A", "before A->B current A", "exit A", "after A->B current B", "enter B", "exit B",
          "after B->B current B", "enter B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner);
        Rig rig;
        Trace trace;
        Abc conf(&trace);
        // The base configuration has no A->C, and the inner request made while the machine is
        // still in A needs it.
        conf.addTransition(conf.a, conf.c);
        conf.addTransition(conf.c, conf.b);
        auto fsm = rig.factory.createFSM("m", conf);
        bool asked = false;
        rig.bus.addEventListener(FSMEvent::BEFORE_STATE_CHANGE, [&](Event& e) {
            auto& ev = static_cast<FSMEvent&>(e);
            trace.push_back("before " + ev.fromState->name() + "->" + ev.toState->name() + " current " +
                            fsm->getCurrentState()->name());
            if (!asked) {
                // Set before the nested call, because the inner change fires this same listener
                // again; setting it afterwards would make the listener recurse without end.
                asked = true;
                fsm->goToState(c.inner);
            }
        });
        rig.bus.addEventListener(FSMEvent::AFTER_STATE_CHANGE, [&](Event& e) {
            auto& ev = static_cast<FSMEvent&>(e);
            trace.push_back("after " + ev.fromState->name() + "->" + ev.toState->name() + " current " +
                            fsm->getCurrentState()->name());
        });
        trace.clear();
        // In the C row the inner change takes the machine from A to C, then the outer one resumes,
        // exits C and enters B. In the B row the outer change leaves B and enters it a second
        // time. Either way the outer call returns B.
        IState* result = fsm->goToState("B");
        EXPECT_EQ(trace, c.expected);
        EXPECT_EQ(result, conf.b.get());
        EXPECT_EQ(fsm->getCurrentState(), conf.b.get());
    }
}
