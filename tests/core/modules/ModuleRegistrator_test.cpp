/*
 * Checks how modules are registered, sorted by their dependencies, started one after another and
 * destroyed. The tests build a small module that can report ready inside its own initialize or
 * when the test says so, and put it into a real ApplicationContext. A readiness report records the
 * module's services and lets the next module start, so holding one back stops the chain at a
 * chosen point. The order is read from the captured log, and time comes from a manual clock where
 * it matters.
 */
#include "core/modules/DefaultModuleRegistrator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/app/ApplicationContext.h"
#include "core/app/ApplicationContextEvent.h"
#include "core/modules/BaseModule.h"
#include "core/modules/BaseModuleInfo.h"
#include "core/modules/CyclicModuleDependencyError.h"
#include "core/modules/DuplicateModuleError.h"
#include "core/modules/MissedModulesError.h"
#include "core/modules/ModuleEvent.h"
#include "core/modules/WrongStateError.h"
#include "platform/log/Log.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/runtime/Clock.h"

using namespace core::modules;
using core::app::ApplicationContext;
using core::app::ApplicationContextEvent;
using platform::data::Dict;
using platform::data::Value;

namespace {

// The service each test module offers under this one key. The name in who tells whose service a
// lookup has returned.
struct Greeter {
    static constexpr std::string_view QUALIFIED_NAME = "tests::Greeter";
    std::string who;
};

class TestInfo : public BaseModuleInfo {
public:
    TestInfo(std::string name, const std::vector<std::string>& deps, std::optional<std::string> version)
        : BaseModuleInfo(std::move(name)) {
        _version = std::move(version);
        for (const std::string& d : deps) _dependences.push_back(d);  // repeats kept, as a subclass may
    }
};

// A module that is ready at once, later (ready()), or never.
class TestModule : public BaseModule {
public:
    enum class Ready { AtOnce, Later };
    TestModule(std::string name, std::vector<std::string> deps = {}, Ready mode = Ready::AtOnce,
               std::optional<std::string> version = std::string("1.0"))
        : _mode(mode) {
        _info = std::make_unique<TestInfo>(name, deps, std::move(version));
        _interfaces.emplace_back(Greeter::QUALIFIED_NAME);
        greeter.who = name;
    }
    // The hook runs before readiness is announced, so what it writes into the parameters is there
    // for the modules started later.
    void initialize(core::app::IApplicationContext& context, Dict& params) override {
        BaseModule::initialize(context, params);
        ++initializeCalls;
        if (onInitialize) onInitialize(context, params);
        if (_mode == Ready::AtOnce) handleModuleInitialization();
    }
    // Hands out a reference to the member itself, and tests compare its address. The cast is
    // needed because the method is const and the service is not. With offersGreeter off the answer
    // is a null Value.
    Value getRealization(std::string_view key) const override {
        return key == Greeter::QUALIFIED_NAME && offersGreeter ? Value::ref<Greeter>(const_cast<Greeter*>(&greeter)) : Value();
    }
    // Notes the name in the test's list, if there is one. Modules that share a list thereby record
    // the order of their destruction.
    void destroy() override {
        BaseModule::destroy();
        if (destroyLog) destroyLog->push_back(getModuleInfo()->getName());
    }
    // Announces readiness from outside, for modules built with Later, and also at wrong moments to
    // see the announcement refused.
    void ready() { handleModuleInitialization(); }
    int state() { return getModuleInfo()->getModuleState().state(); }

    Greeter greeter;
    bool offersGreeter = true;
    int initializeCalls = 0;
    std::function<void(core::app::IApplicationContext&, Dict&)> onInitialize;
    std::vector<std::string>* destroyLog = nullptr;

private:
    Ready _mode;
};

std::shared_ptr<TestModule> mod(std::string name, std::vector<std::string> deps = {},
                                TestModule::Ready mode = TestModule::Ready::AtOnce) {
    return std::make_shared<TestModule>(std::move(name), std::move(deps), mode);
}

// Reads the start order from the log: the name lies between the prefix and the next blank, so
// "Start initialization of A module." gives "A". A name with a blank in it would be cut short.
std::vector<std::string> startOrder(const platform::log::Capture& capture) {
    std::vector<std::string> order;
    const std::string prefix = "Start initialization of ";
    for (const auto& e : capture.entries())
        if (e.text.rfind(prefix, 0) == 0) order.push_back(e.text.substr(prefix.size(), e.text.find(' ', prefix.size()) - prefix.size()));
    return order;
}

// Returns the message of an error of type E. An error of another type passes through and fails the
// test, and a call without an error gives a text that matches no expected message.
template <class E>
std::string messageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const E& e) {
        return e.what();
    }
    return "<no error>";
}

// A plain lookup table that stands behind the context, to see when the context asks it and when a
// module's service comes first.
class CountingProvider : public core::app::IRealizationProvider {
public:
    Value getRealizationByName(std::string_view name) const override { return entries.get(name); }
    void addRealizationByName(std::string_view name, Value object) override { entries.put(name, std::move(object)); }
    void clear() override { entries.clear(); }
    util::SimpleMap<Value> entries;
};

}  // namespace

// Compares the order in two places, the log of real starts and the registrator's own list.
TEST(ModuleRegistrator, StartsInDependencyLayers) {
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::vector<std::string>>> modules;
        std::vector<std::string> order;
    };
    // In the first case A and C need nothing and come first, in the order they were added; B and D
    // follow in the next layer. Repeating a dependency, as B does with A, must not leave B
    // waiting.
    const std::vector<Case> cases = {
        {"two layers", {{"A", {}}, {"B", {"C"}}, {"C", {}}, {"D", {"A"}}}, {"A", "C", "B", "D"}},
        {"repeated dependency", {{"B", {"A", "A"}}, {"A", {}}}, {"A", "B"}},
        {"three layers", {{"FSM", {"Bus"}}, {"Bus", {"Pool"}}, {"Pool", {}}, {"Other", {}}}, {"Pool", "Other", "Bus", "FSM"}},
    };
    for (const Case& c : cases) {
        ApplicationContext ctx;
        for (const auto& [name, deps] : c.modules) ctx.addModule(mod(name, deps));
        platform::log::Capture capture;
        Dict params;
        ctx.initialize(params);
        EXPECT_EQ(startOrder(capture), c.order) << c.name;
        EXPECT_EQ(ctx.registrator().solvedModules(), c.order) << c.name;
    }
}

TEST(ModuleRegistrator, TraceLinesInOrder) {
    platform::runtime::ManualClock clock;
    // Replaces the wall clock for the whole process, so it has to be put back before the manual
    // clock is destroyed.
    platform::runtime::setWallClock(&clock);
    ApplicationContext ctx;
    auto a = mod("A", {}, TestModule::Ready::Later);
    ctx.addModule(a);
    // Has no version, which the log prints as null.
    ctx.addModule(std::make_shared<TestModule>("B", std::vector<std::string>{"A"}, TestModule::Ready::AtOnce, std::nullopt));
    // Capturing begins after the modules were added, so the two lines that list them must come
    // from initialize.
    platform::log::Capture capture;
    Dict params;
    ctx.initialize(params);
    // The time passes while A is starting, so A is charged 25 ms. B starts afterwards and reports
    // ready at once, which gives 0.
    clock.advance(25);
    a->ready();
    platform::runtime::setWallClock(nullptr);
    std::vector<std::string> lines;
    for (const auto& e : capture.entries()) lines.push_back(e.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Module=[object A]  name=A",
                         "Module=[object B]  name=B",
                         "Start initialization of A module. Version=1.0",
                         "Module A initialized. Time = 25 msc",
                         "Start initialization of B module. Version=null",
                         "Module B initialized. Time = 0 msc",
                         "All modules already initialized",
                     }));
}

// First and Late share the first layer, and After waits for Late. The test looks at the services
// and states while Late is pending, and again once it has reported.
TEST(ModuleRegistrator, ALateModuleHoldsTheChainAndHidesItsServices) {
    ApplicationContext ctx;
    CountingProvider provider;
    Greeter fallback{"provider"};
    provider.addRealization<Greeter>(&fallback);
    ctx.setRealizationProvider(&provider);

    auto first = mod("First");
    auto late = mod("Late", {}, TestModule::Ready::Later);
    auto after = mod("After", {"Late"});
    Greeter* seenByAfter = nullptr;
    // After looks up the service during its own initialize, before it has announced anything, so
    // it must see that of Late.
    after->onInitialize = [&](core::app::IApplicationContext& c, Dict&) { seenByAfter = c.getRealization<Greeter>(); };
    ctx.addModule(after);
    ctx.addModule(first);
    ctx.addModule(late);
    // Counts the events instead of setting a flag, so that a second one would be noticed.
    int contextEvents = 0;
    ctx.addEventListener(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED, [&](platform::events::Event&) { ++contextEvents; });

    Dict params;
    ctx.initialize(params);
    EXPECT_TRUE(ctx.isInitialized()) << "true while modules are still starting";
    EXPECT_EQ(late->state(), ModuleState::STATE_INITIALIZING);
    EXPECT_EQ(after->initializeCalls, 0);
    EXPECT_EQ(after->state(), ModuleState::STATE_REGISTRED);
    EXPECT_EQ(contextEvents, 0);
    // First is ready (its Greeter is recorded); Late's would replace it only once ready.
    EXPECT_EQ(ctx.getRealization<Greeter>()->who, "First");

    // This one call finishes Late, starts After and completes the context, all before it returns.
    late->ready();
    EXPECT_EQ(seenByAfter, &late->greeter) << "services of a ready module are seen by the next";
    EXPECT_EQ(ctx.getRealization<Greeter>()->who, "After") << "the module that announced later wins the key";
    EXPECT_EQ(contextEvents, 1);
    EXPECT_EQ(after->state(), ModuleState::STATE_INITIALIZED);
}

// The provider fills the gap as long as no ready module has recorded the key; a module that is
// merely starting does not displace it.
TEST(ModuleRegistrator, ProviderAnswersUntilAModuleIsReady) {
    ApplicationContext ctx;
    EXPECT_EQ(ctx.getRealization<Greeter>(), nullptr);
    CountingProvider provider;
    Greeter fallback{"provider"};
    provider.addRealization<Greeter>(&fallback);
    ctx.setRealizationProvider(&provider);
    auto late = mod("Late", {}, TestModule::Ready::Later);
    ctx.addModule(late);
    Dict params;
    ctx.initialize(params);
    EXPECT_EQ(ctx.getRealization<Greeter>(), &fallback);
    late->ready();
    EXPECT_EQ(ctx.getRealization<Greeter>(), &late->greeter);
}

TEST(ModuleRegistrator, ANullAnswerIsNotRecorded) {
    ApplicationContext ctx;
    auto m = mod("M");
    // The module lists the interface and yet answers null for it, so a listed key alone must not
    // count as a service.
    m->offersGreeter = false;
    ctx.addModule(m);
    Dict params;
    ctx.initialize(params);
    EXPECT_EQ(ctx.getRealization<Greeter>(), nullptr);
    // The module could answer now, but the context does not ask it again.
    m->offersGreeter = true;
    EXPECT_EQ(ctx.getRealization<Greeter>(), nullptr) << "recorded once, at readiness";
}

// Nothing is thrown and no event is sent; the dependent module is simply not started.
TEST(ModuleRegistrator, ANeverReadyModuleHaltsStartUp) {
    ApplicationContext ctx;
    auto stuck = mod("Stuck", {}, TestModule::Ready::Later);
    auto next = mod("Next", {"Stuck"});
    ctx.addModule(stuck);
    ctx.addModule(next);
    bool done = false;
    ctx.addEventListener(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED, [&](platform::events::Event&) { done = true; });
    Dict params;
    ctx.initialize(params);
    EXPECT_EQ(next->initializeCalls, 0);
    EXPECT_FALSE(done);
}

// The limit of 10 s applies to one module at a time and leads to a notice, not to an end of the
// start.
TEST(ModuleRegistrator, AModuleNotReadyAfterTenSecondsIsNamedAndStartUpKeepsWaiting) {
    platform::runtime::ManualClock clock;
    // The queue runs on the manual clock, and as the main queue it is where the waiting timer is
    // set.
    platform::runtime::LoopQueue queue(&clock);
    platform::runtime::LoopQueue::setMain(&queue);
    platform::log::Capture log;
    {
        // The inner block destroys the context before the queue is taken away as the main one.
        ApplicationContext ctx;
        auto quick = mod("Quick", {}, TestModule::Ready::Later);
        auto slow = mod("Slow", {"Quick"}, TestModule::Ready::Later);
        auto next = mod("Next", {"Slow"});
        ctx.addModule(quick);
        ctx.addModule(slow);
        ctx.addModule(next);
        bool done = false;
        ctx.addEventListener(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED, [&](platform::events::Event&) { done = true; });
        std::vector<std::string> stalls;
        ctx.addEventListener(ApplicationContextEvent::EVENT_CONTEXT_STALLED,
                             [&](platform::events::Event& e) { stalls.push_back(e.data()["text"].str()); });
        Dict params;
        ctx.initialize(params);
        // Moving the clock does not fire a timer by itself; the turn of the queue does.
        auto advance = [&](int64_t ms) {
            clock.advance(ms);
            queue.runTurn();
        };
        advance(9000);
        quick->ready();  // ready in time: no line
        // Slow began at 9000 ms, so this is 9999 ms into its wait though 18999 ms have passed in
        // total. One more millisecond reaches the limit.
        advance(9999);
        EXPECT_FALSE(log.contains("has not reported ready"));
        advance(1);
        EXPECT_TRUE(log.contains("module Slow has not reported ready after 10 s; start-up waits for it"));
        EXPECT_FALSE(log.contains("module Quick has not"));
        // A further minute must not repeat the notice.
        advance(60000);
        EXPECT_EQ(log.count("module Slow has not reported ready"), 1u) << "said once";
        EXPECT_EQ(stalls, std::vector<std::string>{"module Slow has not reported ready after 10 s; start-up waits for it"})
            << "the context tells its owner once";
        EXPECT_FALSE(done);
        slow->ready();
        EXPECT_TRUE(done) << "a late announcement still goes on";
        // The readiness report also removes the waiting timer, so none is left once the start is
        // finished.
        EXPECT_EQ(queue.timerCount(), 0u);
    }
    platform::runtime::LoopQueue::setMain(nullptr);
}

// The modules share the caller's own dictionary, so a module can leave values for those that
// depend on it.
TEST(ModuleRegistrator, ParametersAreOneSharedDictionary) {
    ApplicationContext ctx;
    auto writer = mod("Writer");
    auto reader = mod("Reader", {"Writer"});
    writer->onInitialize = [](core::app::IApplicationContext&, Dict& p) { p.set("written", true); };
    std::string seen;
    Dict* seenDict = nullptr;
    reader->onInitialize = [&](core::app::IApplicationContext&, Dict& p) {
        seen = p.find("written") && p.find("written")->isTrue() ? "yes" : "no";
        seenDict = &p;
    };
    // The reader is added first, and its dependency is what puts the writer ahead of it.
    ctx.addModule(reader);
    ctx.addModule(writer);
    Dict params;
    ctx.initialize(params);
    EXPECT_EQ(seen, "yes");
    EXPECT_EQ(seenDict, &params);
}

TEST(ModuleRegistrator, ErrorsWithTheirMessages) {
    {
        ApplicationContext ctx;
        ctx.addModule(mod("A"));
        EXPECT_EQ(messageOf<DuplicateModuleError>([&] { ctx.addModule(mod("A")); }), "Duplication of the module A");
    }
    {
        ApplicationContext ctx;
        // X and Y are asked for twice, in different orders, and A is present. Each missing name
        // must appear once, in the order first met.
        ctx.addModule(mod("A", {"X", "Y"}));
        ctx.addModule(mod("B", {"Y", "X", "A"}));
        Dict params;
        EXPECT_EQ(messageOf<MissedModulesError>([&] { ctx.initialize(params); }), "Missed 2 modules (X,Y)");
        // A failed start still counts as started.
        EXPECT_EQ(messageOf<WrongStateError>([&] { ctx.addModule(mod("C")); }),
                  "All modules already initialized. Adding new modules doesn't allowed");
        EXPECT_EQ(messageOf<WrongStateError>([&] { ctx.initialize(params); }),
                  "All modules already initialized. Twice initialization doesn't awailable");
    }
    struct CycleCase {
        std::vector<std::pair<std::string, std::vector<std::string>>> modules;
        std::string message;
    };
    // Dependent is not part of the circle but needs A, so it can never start and is named as well.
    // Free could start and is left out.
    const std::vector<CycleCase> cycles = {
        {{{"Self", {"Self"}}, {"Free", {}}}, "Problem in following modules: Self"},
        {{{"A", {"B"}}, {"Free", {}}, {"B", {"A"}}, {"Dependent", {"A", "Free"}}},
         "Problem in following modules: A,B,Dependent"},
    };
    for (const CycleCase& c : cycles) {
        ApplicationContext ctx;
        std::vector<std::shared_ptr<TestModule>> mods;
        for (const auto& [name, deps] : c.modules) {
            mods.push_back(mod(name, deps));
            ctx.addModule(mods.back());
        }
        Dict params;
        EXPECT_EQ(messageOf<CyclicModuleDependencyError>([&] { ctx.initialize(params); }), c.message);
        // The order is worked out before the first start, so even Free has not been initialized.
        for (const auto& m : mods) EXPECT_EQ(m->initializeCalls, 0);
    }
    {
        ApplicationContext ctx;
        ctx.addModule(mod("A"));
        Dict params;
        ctx.initialize(params);
        // The lock also holds after a start that succeeded, not just after the failed one above.
        EXPECT_EQ(messageOf<WrongStateError>([&] { ctx.addModule(mod("B")); }),
                  "All modules already initialized. Adding new modules doesn't allowed");
    }
}

// A null module or one without an info is refused by returning false, whereas a duplicate throws.
TEST(ModuleRegistrator, RefusesNullModulesAndInfos) {
    DefaultModuleRegistrator r;
    EXPECT_FALSE(r.addModule(nullptr));
    class NoInfo : public BaseModule {};
    EXPECT_FALSE(r.addModule(std::make_shared<NoInfo>()));
    EXPECT_TRUE(r.addModule(mod("A")));
    EXPECT_NE(r.getModule("A"), nullptr);
    EXPECT_EQ(r.getModule("B"), nullptr);
}

// An empty context has no readiness report to wait for and must still send its event within
// initialize.
TEST(ModuleRegistrator, NoModulesMeansReadyAtOnce) {
    ApplicationContext ctx;
    bool done = false;
    ctx.addEventListener(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED, [&](platform::events::Event&) { done = true; });
    Dict params;
    ctx.initialize(params);
    EXPECT_TRUE(done);
}

// A report counts only from the module that is starting at that moment.
TEST(ModuleRegistrator, AnnouncementsOutOfTurnAreIgnored) {
    ApplicationContext ctx;
    auto a = mod("A", {}, TestModule::Ready::Later);
    auto b = mod("B", {"A"}, TestModule::Ready::Later);
    auto c = mod("C", {"B"});
    ctx.addModule(a);
    ctx.addModule(b);
    ctx.addModule(c);
    platform::log::Capture capture;
    // If this early report were kept, B would count as ready as soon as it started, and C would
    // follow too soon.
    b->ready();  // before it was started
    Dict params;
    ctx.initialize(params);
    a->ready();
    // B is the one being waited for, so a second report from A must not be taken for B's.
    a->ready();  // a second time, while B is starting
    EXPECT_EQ(b->state(), ModuleState::STATE_INITIALIZING);
    EXPECT_EQ(c->initializeCalls, 0);
    // The text stops before the name because the two ignored reports come from different modules,
    // B and then A.
    EXPECT_EQ(capture.count("Ignored a readiness announcement out of turn from [object "), 2u);
    b->ready();
    EXPECT_EQ(c->state(), ModuleState::STATE_INITIALIZED);
    EXPECT_EQ(capture.count("All modules already initialized"), 1u);
}

// B needs A and so starts after it, but it was added first and is destroyed first.
TEST(ModuleRegistrator, DestroyInRegistrationOrder) {
    ApplicationContext ctx;
    std::vector<std::string> destroyed;
    auto b = mod("B", {"A"});
    auto a = mod("A");
    // Both modules write into the same list, which makes their order visible.
    b->destroyLog = a->destroyLog = &destroyed;
    ctx.addModule(b);
    ctx.addModule(a);
    Dict params;
    ctx.initialize(params);
    ctx.destroy();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(a->state(), ModuleState::STATE_UNREGISTRED);
    EXPECT_EQ(ctx.getModule("A"), nullptr);
    // The modules are let go of: no listener of the context stays on them.
    for (const auto& m : {a, b}) EXPECT_FALSE(m->hasEventListener(ModuleEvent::EVENT_MODULE_INITIALIZED));
}

TEST(ModuleState, IgnoresUnknownValues) {
    ModuleState s;
    EXPECT_EQ(s.state(), ModuleState::STATE_CREATED);
    // 7 is not a known state, so the value stays what it was and no error is raised.
    s.setState(7);
    EXPECT_EQ(s.state(), ModuleState::STATE_CREATED);
    s.setState(ModuleState::STATE_UNREGISTRED);
    EXPECT_EQ(s.state(), 4);
}
