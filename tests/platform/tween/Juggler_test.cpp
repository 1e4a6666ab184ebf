/*
 * Steps a Juggler by hand-picked amounts and checks target values, callback counts and the clock.
 * A test registers work on a target, advances the time and reads what the step did, so no real
 * time is involved. Sprites are animated by property name, plain structs through a getter and a
 * setter. Work ends by reaching its time, by being killed or by losing its target; the tables
 * further down stress rounding, several calls due in one step and very long steps.
 */
#include "platform/tween/Juggler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Sprite.h"

namespace platform::tween {
namespace {

// Has no named properties, so tests animate it through a getter and a setter; its address
// identifies it to the juggler.
struct Position {
    double value = 0;
};

// Two methods, because killDelayedCallsTo matches object and method together and a test must see
// one go while the other still fires.
class Counter {
public:
    void hit() { ++hits; }
    void other() { ++others; }
    int hits = 0, others = 0;
};

// Needs 0.5 s of waiting plus 1 s of running. The steps reach 0.25, 0.75, 1.25 and 1.75 s, so x
// reads 40 and 80 at 0.25 and 0.75 s into the run. The last step overshoots by 0.25 s, and x must
// stop at 100.
TEST(Tween, DelayThenLinearProgressThenCompletion) {
    Juggler j;
    auto sprite = std::make_shared<scene::Sprite>();
    int completed = 0;
    j.tween(sprite.get(), 1.0, Ease::LINEAR)->animate("x", 100).setDelay(0.5).onComplete([&] { ++completed; });
    j.advanceTime(0.25);
    EXPECT_FLOAT_EQ(sprite->x(), 0);  // still waiting
    sprite->setX(20);                 // the start value is read when the tween begins
    j.advanceTime(0.5);               // 0.25 s into the run
    EXPECT_FLOAT_EQ(sprite->x(), 20 + 80 * 0.25f);
    j.advanceTime(0.5);
    EXPECT_FLOAT_EQ(sprite->x(), 20 + 80 * 0.75f);
    EXPECT_EQ(completed, 0);
    j.advanceTime(0.5);
    EXPECT_FLOAT_EQ(sprite->x(), 100);
    EXPECT_EQ(completed, 1);
    // A finished tween leaves the juggler by itself, so the further second cannot complete it
    // again.
    EXPECT_EQ(j.tweenCount(), 0u);
    j.advanceTime(1);
    EXPECT_EQ(completed, 1);
}

// No ease is given. Quadratic out at half time is 1 - 0.5 * 0.5 = 0.75, where a linear run would
// give 0.5.
TEST(Tween, DefaultEaseIsQuadraticOut) {
    Juggler j;
    Position p;
    j.tween(&p, 1.0)->animate([&] { return p.value; }, [&](double v) { p.value = v; }, 1);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(p.value, 0.75);
}

TEST(Tween, RepeatAndReverse) {
    Juggler j;
    Position p;
    int repeats = 0, done = 0;
    // The repeat count is the number of runs in all, not of extra ones: 3 gives two onRepeat calls
    // and one onComplete. With reverse set the second run goes from 10 back to 0 and the third
    // forward again, ending at 10.
    j.tween(&p, 1.0, Ease::LINEAR)
        ->animate([&] { return p.value; }, [&](double v) { p.value = v; }, 10)
        .setRepeatCount(3)
        .setReverse(true)
        .onRepeat([&] { ++repeats; })
        .onComplete([&] { ++done; });
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(p.value, 5);
    j.advanceTime(0.75);  // into the backward run by 0.25
    EXPECT_DOUBLE_EQ(p.value, 7.5);
    EXPECT_EQ(repeats, 1);
    j.advanceTime(0.75);  // forward again, 0 s in
    // At exactly 2.0 s the second run is over, and its repeat is reported on this step, not the
    // next.
    EXPECT_EQ(repeats, 2);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(p.value, 5);
    j.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(p.value, 10);
    EXPECT_EQ(done, 1);
}

TEST(Tween, ChainedTweenStartsWhenTheFirstEnds) {
    Juggler j;
    auto sprite = std::make_shared<scene::Sprite>();
    // Made apart from the juggler and not added by the test: the chain hands it over once the
    // first tween completes.
    auto second = std::make_shared<Tween>(TweenTarget::of(sprite.get()), 1.0, Ease::LINEAR);
    second->animate("y", 50);
    j.tween(sprite.get(), 1.0, Ease::LINEAR)->animate("x", 10).chain(second);
    j.advanceTime(1.0);
    EXPECT_FLOAT_EQ(sprite->x(), 10);
    EXPECT_FLOAT_EQ(sprite->y(), 0);
    j.advanceTime(0.5);
    EXPECT_FLOAT_EQ(sprite->y(), 25);
}

TEST(Tween, UnknownPropertyThrows) {
    Juggler j;
    auto sprite = std::make_shared<scene::Sprite>();
    EXPECT_THROW(j.tween(sprite.get(), 1.0)->animate("colour", 1), std::invalid_argument);
}

TEST(Juggler, KillTweensOfATargetStopsThemWithoutCallbacks) {
    Juggler j;
    auto a = std::make_shared<scene::Sprite>(), b = std::make_shared<scene::Sprite>();
    int completed = 0;
    j.tween(a.get(), 1.0, Ease::LINEAR)->animate("x", 10).onComplete([&] { ++completed; });
    j.tween(a.get(), 1.0, Ease::LINEAR)->animate("alpha", 0);
    j.tween(b.get(), 1.0, Ease::LINEAR)->animate("x", 10);
    j.advanceTime(0.5);
    EXPECT_TRUE(j.isTweening(a.get()));
    // Stops both tweens of a halfway: x stays at 10 * 0.5 = 5 and alpha at 0.5, on its way from 1
    // to 0. The tween of b has another target and runs to its end.
    j.killTweensOf(a.get());
    EXPECT_FALSE(j.isTweening(a.get()));
    j.advanceTime(1.0);
    EXPECT_FLOAT_EQ(a->x(), 5);
    EXPECT_FLOAT_EQ(a->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(b->x(), 10);
    EXPECT_EQ(completed, 0);
}

TEST(Juggler, NothingRunsOnADisposedDisplayObject) {
    Juggler j;
    auto sprite = std::make_shared<scene::Sprite>();
    int completed = 0, called = 0;
    j.tween(sprite.get(), 1.0, Ease::LINEAR)->animate("x", 10).onComplete([&] { ++completed; });
    auto* raw = sprite.get();
    // The key ties the call to the sprite. The lambda captures just a counter, so nothing else
    // would link it to the disposal.
    j.delayedCall(0.5, events::ListenerKey::of(raw), [&] { ++called; });
    j.advanceTime(0.25);
    sprite->dispose();
    j.advanceTime(2.0);
    EXPECT_FLOAT_EQ(sprite->x(), 2.5f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(called, 0);
    // A tween made before disposal but never advanced does not run either.
    auto other = std::make_shared<scene::Sprite>();
    j.tween(other.get(), 0.1)->animate("x", 10);
    // The juggler does not own the sprite, so this frees it while a tween still refers to it. The
    // next advance has to notice before it touches x, then drop the tween.
    other.reset();  // destroyed without dispose
    j.advanceTime(1.0);
    EXPECT_EQ(j.tweenCount(), 0u);
}

TEST(Juggler, SharedTargetsAreHeldWeakly) {
    Juggler j;
    auto p = std::make_shared<Position>();
    bool touched = false;
    j.tween(p, 1.0)->animate([&] { return 0.0; }, [&](double) { touched = true; }, 1);
    // Frees the Position only because the tween holds no owning reference. Had it kept the target
    // alive, the setter would run at 0.5 s and set touched.
    p.reset();
    j.advanceTime(0.5);
    EXPECT_FALSE(touched);
    EXPECT_EQ(j.tweenCount(), 0u);
}

TEST(Juggler, DelayedCallsRunOnceAfterTheirDelay) {
    Juggler j;
    Counter c;
    j.delayedCall(0.0, &c, &Counter::hit);  // on the next advance, however short
    j.delayedCall(1.0, &c, &Counter::other);
    // A step of no length is still an advance: enough for a delay of 0, while the 1 s call keeps
    // waiting.
    j.advanceTime(0.0);
    EXPECT_EQ(c.hits, 1);
    j.advanceTime(0.9);
    EXPECT_EQ(c.others, 0);
    j.advanceTime(0.1);
    EXPECT_EQ(c.others, 1);
    j.advanceTime(5);
    EXPECT_EQ(c.hits, 1);
    EXPECT_EQ(c.others, 1);
}

TEST(Juggler, KillDelayedCallsToAFunctionLeavesOthers) {
    Juggler j;
    Counter c, d;
    j.delayedCall(0.5, &c, &Counter::hit);
    j.delayedCall(0.5, &c, &Counter::hit);
    j.delayedCall(0.5, &c, &Counter::other);
    j.delayedCall(0.5, &d, &Counter::hit);
    // Removes both waiting calls of hit on c in one go; the same method on d and the other method
    // on c do not match.
    j.killDelayedCallsTo(&c, &Counter::hit);
    j.advanceTime(1);
    EXPECT_EQ(c.hits, 0);
    EXPECT_EQ(c.others, 1);
    EXPECT_EQ(d.hits, 1);
}

TEST(Juggler, WorkAddedDuringAnAdvanceWaitsForTheNext) {
    Juggler j;
    std::vector<int> order;
    j.delayedCall(0.0, [&] {
        order.push_back(1);
        // Made in the middle of a step. If it could fire in that same step, a call that makes
        // itself again with delay 0 would keep the step from ending.
        j.delayedCall(0.0, [&] { order.push_back(2); });
    });
    j.advanceTime(0.1);
    EXPECT_EQ(order, (std::vector<int>{1}));
    j.advanceTime(0.1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Juggler, ACallbackMayKillTheTweensOfItsOwnTarget) {
    Juggler j;
    auto sprite = std::make_shared<scene::Sprite>();
    int updates = 0;
    j.tween(sprite.get(), 1.0)->animate("x", 10).onUpdate([&] {
        ++updates;
        // Removes the running tween from within its own callback, so the juggler must cope with
        // work disappearing while it is advancing.
        j.killTweensOf(sprite.get());
    });
    j.advanceTime(0.1);
    j.advanceTime(0.1);
    EXPECT_EQ(updates, 1);
}

// Frame times rarely add up exactly: a tween ends on the frame that reaches its
// time, the same frame on which a delayed call of that length fires.
TEST(Tween, EndsOnTheFrameThatReachesItsTime) {
    struct Case {
        const char* name;
        std::vector<double> frames;  // adding up to one second
    };
    // Such sums drift in floating point: ten additions of 0.1 give 0.9999999999999999. A plain
    // comparison with 1.0 would leave the tween to one more frame.
    const Case cases[] = {
        {"0.7 0.2 0.1", {0.7, 0.2, 0.1}},
        {"0.6 0.3 0.1", {0.6, 0.3, 0.1}},
        {"0.4 0.3 0.2 0.1", {0.4, 0.3, 0.2, 0.1}},
        {"ten of 0.1", std::vector<double>(10, 0.1)},
        {"thirty of 1/30", std::vector<double>(30, 1.0 / 30)},
        {"0.1 0.2 0.3 0.4", {0.1, 0.2, 0.3, 0.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Juggler j;
        Position p;
        // The frame number is raised after each advance, so a callback sees the index of the frame
        // it runs in; -1 stays if it never ran.
        int tweenDone = -1, callDone = -1, frame = 0;
        j.tween(&p, 1.0, Ease::LINEAR)
            ->animate([&] { return p.value; }, [&](double v) { p.value = v; }, 100)
            .onComplete([&] { tweenDone = frame; });
        j.delayedCall(1.0, [&] { callDone = frame; });
        for (double step : c.frames) {
            j.advanceTime(step);
            ++frame;
        }
        int last = int(c.frames.size()) - 1;
        EXPECT_EQ(callDone, last);
        EXPECT_EQ(tweenDone, last);
        EXPECT_DOUBLE_EQ(p.value, 100);
        EXPECT_FALSE(j.isTweening(&p));
    }
    // Repeats end on their frames too: three runs of 0.1 s over frames of 0.1 s.
    Juggler j;
    Position p;
    int repeats = 0, done = 0;
    j.tween(&p, 0.1, Ease::LINEAR)
        ->animate([&] { return p.value; }, [&](double v) { p.value = v; }, 1)
        .setRepeatCount(3)
        .onRepeat([&] { ++repeats; })
        .onComplete([&] { ++done; });
    for (int i = 0; i < 3; ++i) j.advanceTime(0.1);
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(done, 1);
}

// Within one long step the calls that fall due fire in time order (ties in
// the order they were made), each with the clock at its own time.
TEST(Juggler, DelayedCallsInOneStepFireInTimeOrderAtTheirOwnTime) {
    struct Case {
        const char* name;
        std::vector<double> delays;
        std::vector<double> steps;
        std::vector<int> order;  // indices of the delays, in firing order
        std::vector<double> clocks;
    };
    // In "partly run before" the second step spans 0.2 to 1.2 s, and the calls see 0.4 and 0.9,
    // counted from the juggler's start, not the step's. In the last case 1.0 falls on the step's
    // end and still fires, while 1.5 does not.
    const Case cases[] = {
        {"out of order", {0.7, 0.3, 0.5}, {1.0}, {1, 2, 0}, {0.3, 0.5, 0.7}},
        {"ties", {0.5, 0.2, 0.5, 0.2}, {1.0}, {1, 3, 0, 2}, {0.2, 0.2, 0.5, 0.5}},
        {"partly run before", {0.9, 0.4}, {0.2, 1.0}, {1, 0}, {0.4, 0.9}},
        {"a zero delay", {0.6, 0.0}, {1.0}, {1, 0}, {0.0, 0.6}},
        {"due at the end and later", {1.0, 1.5, 0.25}, {1.0}, {2, 0}, {0.25, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Juggler j;
        std::vector<int> order;
        std::vector<double> clocks;
        for (size_t i = 0; i < c.delays.size(); ++i)
            j.delayedCall(c.delays[i], [&, i] {
                order.push_back(int(i));
                clocks.push_back(j.elapsedTime());
            });
        for (double step : c.steps) j.advanceTime(step);
        EXPECT_EQ(order, c.order);
        ASSERT_EQ(clocks.size(), c.clocks.size());
        for (size_t i = 0; i < clocks.size(); ++i) EXPECT_NEAR(clocks[i], c.clocks[i], 1e-9) << i;
        double total = 0;
        for (double step : c.steps) total += step;
        EXPECT_NEAR(j.elapsedTime(), total, 1e-9);  // the clock ends the step at its end
    }
    // An earlier call may stop a later one of the same step, whatever order they were made in.
    Juggler j;
    Counter counter;
    int earlier = 0;
    // Made first but due later. Both calls fall into the single 1.0 s step, and the kill at 0.3 s
    // must take effect before 0.5 s is reached.
    j.delayedCall(0.5, &counter, &Counter::hit);
    j.delayedCall(0.3, [&] {
        ++earlier;
        j.killDelayedCallsTo(&counter, &Counter::hit);
    });
    j.advanceTime(1.0);
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(counter.hits, 0);
}

// Repeats are counted in a loop, however many fit in a step, and one step of
// the juggler is cut to MAX_STEP (a machine woken from sleep), logged once.
TEST(Tween, LongStepsAndEndlessRepeats) {
    struct Case {
        const char* name;
        double duration, repeatDelay;
        // 0 repeats without end.
        int repeatCount;
        bool reverse;
    };
    const Case cases[] = {
        {"endless, a frame long", 1.0 / 60, 0, 0, false},
        {"endless, reversing", 1.0 / 60, 0, 0, true},
        {"endless with a repeat delay", 1.0 / 120, 1.0 / 120, 0, false},
        {"a million runs", 0.001, 0, 1000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position p;
        int repeats = 0;
        auto tween = std::make_shared<Tween>(TweenTarget::of(&p), c.duration, Ease::LINEAR);
        tween->animate([&] { return p.value; }, [&](double v) { p.value = v; }, 1)
            .setRepeatCount(c.repeatCount)
            .setRepeatDelay(c.repeatDelay)
            .setReverse(c.reverse)
            .onRepeat([&] { ++repeats; });
        // At 1/60 s a run, 1800 s hold 108000 runs; the case with a repeat delay has the same
        // period. The million runs of 0.001 s take 1000 s, so that tween completes within the
        // step.
        tween->advanceTime(1800);  // straight, not through a juggler
        EXPECT_GT(repeats, 1000);
        EXPECT_EQ(tween->isComplete(), c.repeatCount != 0);
    }

    log::Capture capture;
    Juggler j;
    Position p;
    // Twice the longest step, so each cut step covers half of it: 50 after the first, 100 after
    // the second, though 1800 s were asked for each time.
    j.tween(&p, 2 * Juggler::MAX_STEP, Ease::LINEAR)->animate([&] { return p.value; }, [&](double v) { p.value = v; }, 100);
    int called = 0;
    j.delayedCall(Juggler::MAX_STEP + 1, [&] { ++called; });
    j.advanceTime(1800);
    EXPECT_DOUBLE_EQ(p.value, 50);
    EXPECT_NEAR(j.elapsedTime(), Juggler::MAX_STEP, 1e-9);
    EXPECT_EQ(called, 0);
    j.advanceTime(1800);
    EXPECT_DOUBLE_EQ(p.value, 100);
    EXPECT_EQ(called, 1);
    int cut = 0;
    for (const auto& e : capture.entries())
        if (e.text.find("1800") != std::string::npos) ++cut;
    EXPECT_EQ(cut, 1);
}

// A tween made on an object that is already disposed does nothing and never
// completes, as one whose target is disposed while it runs.
TEST(Juggler, ATweenOnADisposedObjectDoesNothing) {
    struct Case {
        const char* name;
        // Makes a tween on the disposed sprite, the second argument, in one particular way. The
        // bare pointer is a live sprite for the chained case; the callback counts what the tween
        // reports.
        std::function<void(Juggler&, const std::shared_ptr<scene::Sprite>&, scene::Sprite*, Tween::Callback)> make;
    };
    const Case cases[] = {
        {"by pointer",
         [](Juggler& j, const std::shared_ptr<scene::Sprite>& s, scene::Sprite*, Tween::Callback done) {
             j.tween(s.get(), 1.0, Ease::LINEAR)->animate("x", 10).onComplete(done);
         }},
        {"by shared pointer",
         [](Juggler& j, const std::shared_ptr<scene::Sprite>& s, scene::Sprite*, Tween::Callback done) {
             j.tween(s, 1.0, Ease::LINEAR)->animate("x", 10).onStart(done).onUpdate(done);
         }},
        {"made apart and added",
         [](Juggler& j, const std::shared_ptr<scene::Sprite>& s, scene::Sprite*, Tween::Callback done) {
             auto t = std::make_shared<Tween>(TweenTarget::of(s.get()), 1.0, Ease::LINEAR);
             t->animate("x", 10).onComplete(done);
             j.add(std::static_pointer_cast<IAnimatable>(t));
         }},
        {"chained after a tween of another object",
         [](Juggler& j, const std::shared_ptr<scene::Sprite>& s, scene::Sprite* other, Tween::Callback done) {
             // The live sprite's tween ends at 0.5 s, so this one does get its turn within the 2.5
             // s run and must not start.
             auto next = std::make_shared<Tween>(TweenTarget::of(s.get()), 1.0, Ease::LINEAR);
             next->animate("x", 10).onComplete(done);
             j.tween(other, 0.5, Ease::LINEAR)->animate("y", 1).chain(next);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Juggler j;
        auto parent = std::make_shared<scene::Sprite>();
        auto sprite = std::make_shared<scene::Sprite>();
        parent->addChild(sprite);
        // The shared pointer above outlives the disposal, so the sprite is disposed but not freed,
        // and its x can still be read.
        parent->dispose();  // the child goes with it
        auto other = std::make_shared<scene::Sprite>();
        int heard = 0;
        c.make(j, sprite, other.get(), [&] { ++heard; });
        for (int i = 0; i < 5; ++i) j.advanceTime(0.5);
        EXPECT_FLOAT_EQ(sprite->x(), 0);
        EXPECT_EQ(heard, 0);
        EXPECT_FALSE(j.isTweening(sprite.get()));
    }
    // A chained tween whose target is disposed while it waits does not start either.
    Juggler j;
    auto first = std::make_shared<scene::Sprite>(), second = std::make_shared<scene::Sprite>();
    // The target is live when the tween is made and chained, so a check at that point would let it
    // through. Disposal comes at 0.5 s and the hand-over at 1 s, when the target must be looked at
    // again.
    auto next = std::make_shared<Tween>(TweenTarget::of(second.get()), 1.0, Ease::LINEAR);
    int heard = 0;
    next->animate("x", 10).onStart([&] { ++heard; });
    j.tween(first.get(), 1.0, Ease::LINEAR)->animate("x", 10).chain(next);
    j.advanceTime(0.5);
    second->dispose();
    for (int i = 0; i < 4; ++i) j.advanceTime(0.5);
    EXPECT_FLOAT_EQ(first->x(), 10);
    EXPECT_FLOAT_EQ(second->x(), 0);
    EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace platform::tween
