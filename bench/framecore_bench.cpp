// Costs on the per-tick paths of the frame: a pooled scene dispatch, a
// general dispatch and a state change with pooled change events.
#include <benchmark/benchmark.h>

#include "core/eventbus/EventBusProxy.h"
#include "core/fsm/BaseFSMConfiguration.h"
#include "core/fsm/DefaultFSMFactory.h"
#include "core/fsm/State.h"
#include "core/poolmanager/DefaultPoolManagerImplementation.h"

using namespace core;

namespace {
// Times event dispatch and state machines on a bus with pooling switched on, whose pool manager
// also serves the machine factory. The bus takes the addresses of the pools and params, so it is
// declared after them.
struct Rig {
    poolmanager::DefaultPoolManagerImplementation pools;
    platform::data::Dict params{{std::string(eventbus::EventBusProxy::PARAM_USE_POOLMANAGER), true}};
    eventbus::EventBusProxy bus{&pools, &params};
};

class TwoStates : public fsm::BaseFSMConfiguration {
public:
    // Both directions are added because the state change benchmark goes back and forth between the
    // two states.
    TwoStates() {
        auto a = std::make_shared<fsm::State>("idle"), b = std::make_shared<fsm::State>("moving");
        addState(a);
        addState(b);
        addTransition(a, b);
        addTransition(b, a);
        setInitialState(a);
    }
};
}  // namespace

static void BM_SceneDispatchWith(benchmark::State& state) {
    Rig rig;
    int heard = 0;
    for (int i = 0; i < state.range(0); ++i) rig.bus.addSceneEventListener("tick", [&](platform::events::Event&) { ++heard; });
    for (auto _ : state) rig.bus.dispatchSceneEventWith("tick", 1);
    // Uses the count the listeners raise, so the compiler can't drop it as unused.
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_SceneDispatchWith)->Arg(1)->Arg(8);

static void BM_StateChangeWithPooledEvents(benchmark::State& state) {
    Rig rig;
    fsm::DefaultFSMFactory factory(&rig.bus, &rig.pools);
    TwoStates conf;
    auto machine = factory.createFSM("tile", conf);
    // The machine starts in idle, so the first request is moving; flipping after each pass means
    // the current state is never requested again.
    bool toMoving = true;
    for (auto _ : state) {
        machine->goToState(toMoving ? "moving" : "idle");
        toMoving = !toMoving;
    }
}
BENCHMARK(BM_StateChangeWithPooledEvents);

static void BM_CreateTileMachine(benchmark::State& state) {
    Rig rig;
    fsm::DefaultFSMFactory factory(&rig.bus, &rig.pools);
    for (auto _ : state) {
        // The configuration is rebuilt in each pass, so its states and transitions are timed along
        // with the machine.
        TwoStates conf;
        benchmark::DoNotOptimize(factory.createFSM("tile", conf));
    }
}
BENCHMARK(BM_CreateTileMachine);

BENCHMARK_MAIN();
