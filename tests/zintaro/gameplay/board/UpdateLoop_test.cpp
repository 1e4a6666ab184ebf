/*
 * Exercises the update registry of the board objects, the delay timers that live in it and the
 * render pass of the views, with events on the kit's bus as the way in and out. Probes write their
 * names to a shared log when ticked, so the log's order shows which entries a pass reached.
 * Entries are added and removed between passes and also from inside a tick, a timer callback or a
 * render, because the registry has to keep its place while its list changes. The registry lists
 * raw pointers, so the tests own the objects and keep them alive over the passes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ModelKit.h"
#include "zintaro/gameplay/board/base/BaseObject.h"
#include "zintaro/gameplay/board/base/BaseObjectView.h"
#include "zintaro/gameplay/board/base/DelayTimer.h"
#include "zintaro/gameplay/board/base/ObjectUpdateEvent.h"

using namespace zintaro::gameplay::board::base;

namespace {
// A board object that logs its name on each tick and then runs an optional hook. The name is
// logged first, so an entry that removes itself in the hook still shows up in that pass.
struct Probe : BaseObject {
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onTick;
    Probe(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void updateLogic(double) override {
        log->push_back(name);
        if (onTick) onTick();
    }
};
void send(testsupport::ModelKit& kit, std::string_view type, BaseObject* o) {
    ObjectUpdateEvent e(type, o);
    kit.bus.dispatchEvent(e);
}
}  // namespace

TEST(UpdateLoop, Lintrp) {
    // Halfway between 10 and 20 is 15. A factor outside 0 to 1 is clamped, so 1.7 gives the end
    // value 20 and not 27, and -3 gives the start value 10 and not -20.
    EXPECT_DOUBLE_EQ(BaseObject::lintrp(10, 20, 0.5), 15);
    EXPECT_DOUBLE_EQ(BaseObject::lintrp(10, 20, 1.7), 20);
    EXPECT_DOUBLE_EQ(BaseObject::lintrp(10, 20, -3), 10);
}

struct RemovalCase {
    const char* name;
    std::string remover;               // the entry whose tick removes the others
    std::vector<std::string> removed;  // in this order
    // Names in tick order, joined without separators. An entry removed before its turn is absent
    // from the first pass already.
    std::string firstPass, secondPass;
};
// GoogleTest picks this up by argument lookup and prints the case name in its messages in place of
// the raw bytes of the struct.
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

class RegistryRemovals : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(RegistryRemovals, ARemovalDuringAPassSkipsNoOtherEntry) {
    const RemovalCase& c = GetParam();
    testsupport::ModelKit kit;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Probe>> probes;
    // Registration order is tick order, so an undisturbed pass logs ABCD. The unique_ptrs keep the
    // probes at fixed addresses while the vector grows, which the registry's raw pointers need.
    for (const char* n : {"A", "B", "C", "D"}) {
        probes.push_back(std::make_unique<Probe>(n, &log));
        send(kit, ObjectUpdateEvent::AddObject, probes.back().get());
    }
    auto probe = [&](const std::string& n) { return probes[size_t(n[0] - 'A')].get(); };
    Probe* remover = probe(c.remover);
    remover->onTick = [&] {
        for (const std::string& n : c.removed) send(kit, ObjectUpdateEvent::RemoveObject, probe(n));
        // The removal happens in the first pass only. Emptying the hook destroys the running
        // closure, so this stays its last statement.
        remover->onTick = nullptr;
    };
    // Empties the log as it reads it, so the second call sees the second pass alone.
    auto joined = [&] {
        std::string all;
        for (const std::string& n : log) all += n;
        log.clear();
        return all;
    };
    kit.tick();
    EXPECT_EQ(joined(), c.firstPass);
    kit.tick();
    EXPECT_EQ(joined(), c.secondPass);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryRemovals,
    ::testing::Values(RemovalCase{"itself", "B", {"B"}, "ABCD", "ACD"},
                      RemovalCase{"theFirst", "A", {"A"}, "ABCD", "BCD"},
                      RemovalCase{"oneBefore", "B", {"A"}, "ABCD", "BCD"},
                      RemovalCase{"oneAfter", "B", {"C"}, "ABD", "ABD"},
                      RemovalCase{"itselfAndOneBefore", "C", {"C", "A"}, "ABCD", "BD"},
                      RemovalCase{"theLast", "D", {"D"}, "ABCD", "ABC"},
                      RemovalCase{"everyOther", "B", {"A", "B", "C", "D"}, "AB", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateLoop, RegistryKeepsOneEntryPerObject) {
    testsupport::ModelKit kit;
    std::vector<std::string> log;
    Probe a("A", &log), b("B", &log);
    for (Probe* p : {&a, &b, &a}) send(kit, ObjectUpdateEvent::AddObject, p);  // twice: still one entry
    EXPECT_EQ(kit.registry.objects().size(), 2u);
    send(kit, ObjectUpdateEvent::RemoveObject, &a);
    send(kit, ObjectUpdateEvent::RemoveObject, &a);  // not registered: nothing changes
    EXPECT_EQ(kit.registry.objects(), (std::vector<BaseObject*>{&b}));
}

// The pass must look at the list's current end and not at a length taken at its start: "late" is
// appended by the last entry and still runs in the same pass.
TEST(UpdateLoop, ObjectAddedDuringAPassIsTickedInIt) {
    testsupport::ModelKit kit;
    std::vector<std::string> log;
    Probe a("A", &log), late("late", &log);
    send(kit, ObjectUpdateEvent::AddObject, &a);
    a.onTick = [&] {
        send(kit, ObjectUpdateEvent::AddObject, &late);
        a.onTick = nullptr;
    };
    kit.tick();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "late"}));
}

TEST(UpdateLoop, DisposedRegistryHearsNothing) {
    testsupport::ModelKit kit;
    std::vector<std::string> log;
    Probe a("A", &log);
    kit.registry.dispose();
    send(kit, ObjectUpdateEvent::AddObject, &a);
    EXPECT_TRUE(kit.registry.objects().empty());
}

struct TimerCase {
    double delay;
    // Counted from 1, with a tick of 33 ms. A delay of 300 needs ten ticks, since 9 x 33 = 297
    // falls short and 10 x 33 = 330 does not; 1800 needs 55, since 54 x 33 = 1782. Reaching the
    // delay exactly is enough, so 33 fires on tick 1 and 34 on tick 2. Zero and negative delays
    // still wait for the first tick.
    int firesOnTick;
};
class DelayTimerTicks : public ::testing::TestWithParam<TimerCase> {};

TEST_P(DelayTimerTicks, FireOnTheTickTheirCountReachesTheDelay) {
    testsupport::ModelKit kit;
    int fired = 0, firedOn = -1;
    DelayTimer timer(&kit.bus, GetParam().delay, [&] { ++fired; });
    EXPECT_EQ(fired, 0);  // never at construction
    // Sixty ticks are 1980 ms, past the longest delay in the table, and leave room for a wrong
    // second firing to be counted.
    for (int t = 1; t <= 60; ++t) {
        kit.tick();
        if (fired && firedOn < 0) firedOn = t;
    }
    EXPECT_EQ(firedOn, GetParam().firesOnTick);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(timer.isDone());
    // The timer is still alive here, so it took itself out of the registry when it fired.
    EXPECT_TRUE(kit.registry.objects().empty());
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayTimerTicks,
                         ::testing::Values(TimerCase{300, 10}, TimerCase{1800, 55}, TimerCase{0, 1}, TimerCase{-5, 1},
                                           TimerCase{33, 1}, TimerCase{34, 2}));

// The timer is appended behind the board in pass 0 and ticked in that same pass. Its ten ticks of
// 33 ms are therefore passes 0 to 9.
TEST(UpdateLoop, TimerCreatedInsideATickCountsThatPass) {
    testsupport::ModelKit kit;
    std::vector<std::string> log;
    Probe board("board", &log);
    send(kit, ObjectUpdateEvent::AddObject, &board);
    std::unique_ptr<DelayTimer> timer;
    int firedInPass = -1, pass = 0;
    board.onTick = [&] {
        if (!timer) timer = std::make_unique<DelayTimer>(&kit.bus, 300, [&] { firedInPass = pass; });
    };
    for (pass = 0; pass < 12; ++pass) kit.tick();
    // Created in pass 0; fires in the ninth pass after it.
    EXPECT_EQ(firedInPass, 9);
}

TEST(UpdateLoop, TimerWaitsForStartAndCallbackMayMakeTimers) {
    testsupport::ModelKit kit;
    int second = 0;
    std::unique_ptr<DelayTimer> next;
    // The last argument keeps the timer from starting at construction. The three ticks before
    // start() would be 99 ms, three times its delay, and must not count.
    DelayTimer waiting(&kit.bus, 33, [&] { next = std::make_unique<DelayTimer>(&kit.bus, 33, [&] { ++second; }); }, false);
    kit.tick(3);
    EXPECT_FALSE(waiting.isDone());
    waiting.start();
    kit.tick();
    EXPECT_TRUE(waiting.isDone());
    // The new timer was appended behind the firing one, which then left the
    // list: the new one still counts this pass, and its 33 ms are up.
    EXPECT_EQ(second, 1);
    kit.tick();
    EXPECT_EQ(second, 1);
}

namespace {
struct CountingView : BaseObjectView {
    int renders = 0;
    // Starts at a value the test never renders with, so a render that passed no alpha on would
    // show.
    double lastAlpha = -1;
    void renderView(double alpha) override {
        ++renders;
        lastAlpha = alpha;
    }
};
}  // namespace

TEST(UpdateLoop, ViewsRenderInOrderAndTheirPositionIsTheSprites) {
    testsupport::ModelKit kit;
    auto view = std::make_shared<CountingView>();
    ObjectUpdateEvent add(ObjectUpdateEvent::AddViewObject, static_cast<BaseObjectView*>(view.get()));
    kit.bus.dispatchEvent(add);
    kit.bus.dispatchEvent(add);
    EXPECT_EQ(kit.registry.views().size(), 1u);
    kit.registry.render(0.5);
    EXPECT_EQ(view->renders, 1);
    EXPECT_DOUBLE_EQ(view->lastAlpha, 0.5);
    // Sets the position through the interface and reads it back through the sprite, so the two
    // must share one position. 12.5 is exact in float as well as in double.
    IViewObject& position = *view;
    position.setX(12.5);
    EXPECT_FLOAT_EQ(view->platform::scene::Sprite::x(), 12.5f);
    ObjectUpdateEvent remove(ObjectUpdateEvent::RemoveViewObject, static_cast<BaseObjectView*>(view.get()));
    kit.bus.dispatchEvent(remove);
    EXPECT_TRUE(kit.registry.views().empty());
}

TEST(UpdateLoop, AViewLeavingDuringARenderPassSkipsNoOtherView) {
    testsupport::ModelKit kit;
    struct LeavingView : CountingView {
        // Doubles as the switch for leaving: while it is set, the next render removes the view and
        // clears it. The first view therefore leaves once, from inside the pass that is drawing
        // it.
        testsupport::ModelKit* kit = nullptr;
        void renderView(double alpha) override {
            CountingView::renderView(alpha);
            if (!kit) return;
            ObjectUpdateEvent remove(ObjectUpdateEvent::RemoveViewObject, static_cast<BaseObjectView*>(this));
            kit->bus.dispatchEvent(remove);
            kit = nullptr;
        }
    };
    auto first = std::make_shared<LeavingView>();
    auto second = std::make_shared<CountingView>();
    first->kit = &kit;
    for (BaseObjectView* v : {static_cast<BaseObjectView*>(first.get()), static_cast<BaseObjectView*>(second.get())}) {
        ObjectUpdateEvent add(ObjectUpdateEvent::AddViewObject, v);
        kit.bus.dispatchEvent(add);
    }
    kit.registry.render(1);
    EXPECT_EQ(first->renders, 1);
    EXPECT_EQ(second->renders, 1);
    // The first view keeps its count of 1 because it is no longer registered, while the second was
    // drawn in both passes.
    kit.registry.render(1);
    EXPECT_EQ(first->renders, 1);
    EXPECT_EQ(second->renders, 2);
}
