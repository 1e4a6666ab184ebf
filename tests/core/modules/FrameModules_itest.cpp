// The pool manager, event bus and state-machine modules started through a context.
#include <gtest/gtest.h>

#include "core/app/ApplicationContext.h"
#include "core/eventbus/EventBusModule.h"
#include "core/fsm/BaseFSMConfiguration.h"
#include "core/fsm/FSMEvent.h"
#include "core/fsm/FSMModule.h"
#include "core/fsm/State.h"
#include "core/poolmanager/PoolManagerModule.h"
#include "platform/log/Log.h"

using namespace core;

namespace {
// The smallest machine that can move: it starts in A and has a transition in each direction.
class TwoStates : public fsm::BaseFSMConfiguration {
public:
    TwoStates() {
        auto a = std::make_shared<fsm::State>("A"), b = std::make_shared<fsm::State>("B");
        addState(a);
        addState(b);
        addTransition(a, b);
        addTransition(b, a);
        setInitialState(a);
    }
};
}  // namespace

TEST(FrameModules, StartInOrderAndServeTheirInterfaces) {
    struct Case {
        // Takes the place of the pool parameter in two forms, the boolean true and the text
        // "true".
        platform::data::Value usePoolManager;
        bool eventsReturned;
    };
    for (const Case& c : {Case{true, true}, Case{"true", false}}) {
        app::ApplicationContext ctx;
        // Added in the reverse of the order they need. The start must sort them to pool manager,
        // event bus, state machine.
        ctx.addModule(std::make_shared<fsm::FSMModule>());
        ctx.addModule(std::make_shared<eventbus::EventBusModule>());
        ctx.addModule(std::make_shared<poolmanager::PoolManagerModule>());
        platform::data::Dict params;
        params.set(eventbus::EventBusModule::PARAM_USE_POOLMANAGER, c.usePoolManager);
        platform::log::Capture capture;
        ctx.initialize(params);
        EXPECT_TRUE(capture.contains("Start initialization of EventBusModule module. Version=1.0.3 dev"));
        EXPECT_EQ(ctx.registrator().solvedModules(),
                  (std::vector<std::string>{"PoolManagerModule", "EventBusModule", "FSMModule"}));

        auto* bus = ctx.getRealization<eventbus::IQovEventBus>();
        auto* pools = ctx.getRealization<poolmanager::IPoolManager>();
        auto* factory = ctx.getRealization<fsm::IFSMFactory>();
        ASSERT_TRUE(bus && pools && factory);
        // Starting the state-machine module also registers a pool for its events, under the
        // event's type.
        EXPECT_TRUE(pools->isObjectPoolRegistered<fsm::FSMEvent>(fsm::FSMEvent::AFTER_STATE_CHANGE));

        TwoStates conf;
        auto machine = factory->createFSM("m", conf);
        // Keeps the address of the event beyond its dispatch, to look at it afterwards.
        fsm::FSMEvent* seen = nullptr;
        bus->addEventClassListener<fsm::FSMEvent>([&](fsm::FSMEvent& e) { seen = &e; });
        machine->goToState("B");
        ASSERT_NE(seen, nullptr);
        // A pooled event still exists here and has been cleared, so its name is empty. In the
        // other case the object may be gone, so the pointer is not followed.
        if (c.eventsReturned) EXPECT_EQ(seen->fsmName, "") << "back in its pool";
        EXPECT_EQ(machine->getCurrentState()->name(), "B");
        ctx.destroy();
        // After destroy the context no longer finds its modules by name.
        EXPECT_EQ(ctx.getModule("FSMModule"), nullptr);
    }
}
