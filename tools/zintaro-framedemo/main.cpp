// zintaro-framedemo: registers a few modules with dependencies, prints the
// module registrator's trace while they start one after another, then drives a
// small game object with the fixed-step main loop over a scripted run of
// frame gaps and prints the steps and render factors of each frame.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Application.h"
#include "core/app/ApplicationContext.h"
#include "core/app/ApplicationContextEvent.h"
#include "core/eventbus/EventBusModule.h"
#include "core/fsm/BaseFSMConfiguration.h"
#include "core/fsm/FSMEvent.h"
#include "core/fsm/FSMModule.h"
#include "core/fsm/State.h"
#include "core/game/BaseGame.h"
#include "core/game/BaseGameObjectView.h"
#include "core/modules/BaseModule.h"
#include "core/modules/BaseModuleInfo.h"
#include "core/poolmanager/PoolManagerModule.h"
#include "platform/log/Log.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"

using namespace core;
using platform::data::Dict;
using platform::data::Value;

namespace {

// Shows module start-up and the fixed-step loop at work, with printed output as the result. main()
// registers modules out of dependency order, turns the loop queue until the context reports that
// it is initialized, and then hands a DemoGame to the application. From there a manual clock
// supplies the time: each scripted gap advances it, onEnterFrame() runs the logic steps and the
// render call, and main() prints what the game recorded. The game takes its state machine and
// event bus from the context, so start-up has to finish first.
class DemoInfo : public modules::BaseModuleInfo {
public:
    DemoInfo(std::string name, std::vector<std::string> deps) : BaseModuleInfo(std::move(name)) {
        _version = "0.1";
        for (const std::string& d : deps) addDependency(d);
    }
};

// A module that reports ready at once, or on a later loop turn.
class DemoModule : public modules::BaseModule {
public:
    // deps holds the names of the modules this one needs; DemoInfo passes them on one by one.
    DemoModule(std::string name, std::vector<std::string> deps, bool later) : _later(later) {
        _info = std::make_unique<DemoInfo>(std::move(name), std::move(deps));
    }
    void initialize(app::IApplicationContext& context, Dict& params) override {
        BaseModule::initialize(context, params);
        // Either path ends in handleModuleInitialization(). This one calls it before initialize()
        // returns, the other from the loop queue.
        if (!_later) {
            handleModuleInitialization();
            return;
        }
        std::printf("  (%s waits for a later loop turn; the modules after it wait too)\n", _info->getName().c_str());
        // The closure holds a bare this, so the module must still exist when the turn runs. main()
        // turns the queue while the context that was given the module is alive.
        platform::runtime::LoopQueue::main().post([this] { handleModuleInitialization(); });
    }

private:
    bool _later;
};

class Idle : public fsm::State {
public:
    Idle() : State("Idle") {}
};
class Moving : public fsm::State {
public:
    Moving() : State("Moving") {}
};

class DemoFsmConfiguration : public fsm::BaseFSMConfiguration {
public:
    DemoFsmConfiguration() {
        // The same two objects go to addState, addTransition and setInitialState, so the
        // transitions refer to the very states that were added.
        auto idle = std::make_shared<Idle>();
        auto moving = std::make_shared<Moving>();
        addState(idle);
        addState(moving);
        addTransition(idle, moving);
        // Needed for the stop at x = 60, where updateLogic() goes from Moving back to Idle.
        addTransition(moving, idle);
        setInitialState(idle);
    }
};

// A dot that moves 3 design pixels per logic step until it reaches 60.
class DemoGame : public game::BaseGame {
public:
    explicit DemoGame(const Dict& params) : BaseGame(params) {}
    void start() override {
        BaseGame::start();
        DemoFsmConfiguration conf;
        // updateLogic() and destroy() use _fsm without a null check, so start() has to run before
        // either of them.
        _fsm = _context->getRealization<fsm::IFSMFactory>()->createFSM("DemoFms", conf);
        auto* bus = _context->getRealization<eventbus::IQovEventBus>();
        // Added before goToState() below, so that the change from Idle to Moving finds the
        // listener in place.
        bus->addEventClassListener<fsm::FSMEvent>([](fsm::FSMEvent& e) {
            if (e.type() == fsm::FSMEvent::AFTER_STATE_CHANGE)
                std::printf("    %s: %s -> %s\n", e.fsmName.c_str(), e.fromState->name().c_str(), e.toState->name().c_str());
        });
        _fsm->goToState("Moving");
    }
    void updateLogic(double dt) override {
        ++_steps;
        // Copied before the state check, so it catches up once the dot rests. The step that
        // arrives has 57 and 60; the next one has 60 and 60, and render() then has no movement
        // left to show.
        _previousX = _x;
        if (_fsm->getCurrentState()->name() != "Moving") return;
        // A step of 33 ms adds 3 * 33 / 33 = 3, so the dot needs 20 such steps to reach 60.
        _x += 3 * dt / 33;
        if (_x >= 60) {
            // Holds the dot at exactly 60 when a step would carry it further.
            _x = 60;
            _fsm->goToState("Idle");
        }
    }
    void render(double factor) override {
        // Kept only for main() to print; the position is worked out from the last two logic steps
        // and leaves _x unchanged.
        _lastFactor = factor;
        _drawnX = game::BaseGameObjectView::lintrp(_previousX, _x, factor);
    }
    void destroy() override { _fsm->dispose(); }
    int steps() const { return _steps; }
    double lastFactor() const { return _lastFactor; }
    double drawnX() const { return _drawnX; }

private:
    std::shared_ptr<fsm::IFSM> _fsm;
    int _steps = 0;
    double _x = 0, _previousX = 0, _drawnX = 0, _lastFactor = 0;
};

}  // namespace

int main() {
    // Set before the modules are added so that their trace is printed. Entries from other channels
    // are dropped.
    platform::log::setSink([](const platform::log::Entry& e) {
        if (e.channel == "log") std::printf("  %s\n", e.text.c_str());
    });

    std::printf("Registering modules (registration order: FSMModule, ScoreModule, EventBusModule, LoaderModule, PoolManagerModule)\n");
    app::ApplicationContext context;
    context.addModule(std::make_shared<fsm::FSMModule>());
    // Registered ahead of the EventBusModule it depends on, so the trace shows a start order that
    // differs from the registration order.
    context.addModule(std::make_shared<DemoModule>("ScoreModule", std::vector<std::string>{"EventBusModule"}, false));
    context.addModule(std::make_shared<eventbus::EventBusModule>());
    context.addModule(std::make_shared<DemoModule>("LoaderModule", std::vector<std::string>{}, true));
    context.addModule(std::make_shared<poolmanager::PoolManagerModule>());

    Dict params;
    params.set(eventbus::EventBusModule::PARAM_USE_POOLMANAGER, true);
    bool ready = false;
    // Listening starts before initialize(), so the event is not missed even if it is sent during
    // that call.
    context.addEventListener(app::ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED, [&](platform::events::Event& e) {
        std::printf("Context event \"%s\"\n", e.type().c_str());
        ready = true;
    });
    context.initialize(params);
    // LoaderModule reports ready from a posted task, which needs a turn to run. The limit of 100
    // turns ends the wait if the event does not come.
    for (int turn = 0; !ready && turn < 100; ++turn) platform::runtime::LoopQueue::main().runTurn();
    if (!ready) {
        std::fprintf(stderr, "start-up did not complete\n");
        return 1;
    }

    std::printf("\nDriving the game with the fixed-step loop (step %d ms, at most %d steps per frame)\n",
                app::Application::SKIP_TIME, app::Application::MAX_FRAME_SKIP);
    platform::runtime::ManualClock clock(0);
    // Installed before the application exists, so its loop measures the scripted gaps and not real
    // time.
    platform::runtime::setClock(&clock);
    Dict gameParams;
    gameParams.set(game::BaseGame::GAME_PARAM_APP_CONTEXT, Value::ref<app::IApplicationContext>(&context));
    DemoGame demo(gameParams);
    demo.start();
    app::Application application;
    application.startGameLoop(&demo);

    // Frame gaps in ms: steady frames, a stall of 5 s (backlog dropped), a lag of 280 ms
    // (8 steps, 16 ms kept), steady frames again.
    const std::vector<int64_t> gaps = {20, 50, 16, 17, 16, 17, 5000, 16, 264, 17, 16, 33, 33, 33, 33, 33, 33, 33, 33};
    for (int64_t gap : gaps) {
        clock.advance(gap);
        // The game's counter only grows, so the difference after onEnterFrame() is the number of
        // steps in this frame, which may be 0.
        const int before = demo.steps();
        application.onEnterFrame();
        std::printf("  frame at %5lld ms (+%4lld): %d step(s), render factor %.4f, dot drawn at x=%.1f\n",
                    static_cast<long long>(clock.nowMs()), static_cast<long long>(gap), demo.steps() - before,
                    demo.lastFactor(), demo.drawnX());
    }
    demo.destroy();
    // The clock is a local of main(), so the global pointer to it is cleared before it goes out of
    // scope.
    platform::runtime::setClock(nullptr);
    platform::log::setSink({});
    return 0;
}
