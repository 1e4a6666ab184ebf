#include "platform/tween/Juggler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/scene/Sprite.h"

namespace platform::tween {
namespace {

struct Position {
    double value = 0;
};

class Counter {
public:
    void hit() { ++hits; }
    void other() { ++others; }
    int hits = 0, others = 0;
};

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
    EXPECT_EQ(j.tweenCount(), 0u);
    j.advanceTime(1);
    EXPECT_EQ(completed, 1);
}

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
    other.reset();  // destroyed without dispose
    j.advanceTime(1.0);
    EXPECT_EQ(j.tweenCount(), 0u);
}

TEST(Juggler, SharedTargetsAreHeldWeakly) {
    Juggler j;
    auto p = std::make_shared<Position>();
    bool touched = false;
    j.tween(p, 1.0)->animate([&] { return 0.0; }, [&](double) { touched = true; }, 1);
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
        j.killTweensOf(sprite.get());
    });
    j.advanceTime(0.1);
    j.advanceTime(0.1);
    EXPECT_EQ(updates, 1);
}

}  // namespace
}  // namespace platform::tween
