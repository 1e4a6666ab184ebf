/*
 * Tests how listeners are registered, called and removed, and how events travel and are recycled.
 * A dispatch calls the listeners of its own node and, if it bubbles, goes on through the parents
 * until one stops it. The tests record the calls in a log, so order counts as well as presence.
 */
#include "platform/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::events;
using platform::data::Value;

namespace {
struct Node : EventDispatcher {
    Node* parent = nullptr;
    // The dispatcher asks for the next node here; a null parent ends the bubbling.
    EventDispatcher* bubbleParent() const override { return parent; }
};
struct Owner {
    int calls = 0;
    void onEvent(Event&) { ++calls; }
};
}  // namespace

TEST(EventDispatcher, SameOwnerAndMemberIsAddedOnce) {
    Node n;
    Owner o;
    n.addEventListener("x", &o, &Owner::onEvent);
    n.addEventListener("x", &o, &Owner::onEvent);
    n.dispatchEventWith("x");
    EXPECT_EQ(o.calls, 1);
    n.removeEventListener("x", &o, &Owner::onEvent);
    n.dispatchEventWith("x");
    EXPECT_EQ(o.calls, 1);
    EXPECT_FALSE(n.hasEventListener("x"));
}

TEST(EventDispatcher, RemovalAndAdditionDuringDispatch) {
    Node n;
    std::vector<std::string> log;
    // Captured by reference, because the key is known only after the second listener has been
    // added, while the first one needs it.
    ListenerKey second;
    n.addEventListener("x", [&](Event&) {
        log.push_back("first");
        n.removeEventListener("x", second);                                  // a later listener: skipped now
        n.addEventListener("x", [&](Event&) { log.push_back("added"); });  // heard from the next dispatch
    });
    second = n.addEventListener("x", [&](Event&) { log.push_back("second"); });
    n.dispatchEventWith("x");
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    n.dispatchEventWith("x");
    // The first listener adds another one on this dispatch too, but that one waits for the next,
    // so "added" appears once.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST(EventDispatcher, BubblesThroughParentsAndStops) {
    Node root, mid, leaf;
    mid.parent = &root;
    leaf.parent = &mid;
    std::vector<std::string> log;
    root.addEventListener(std::string(Event::TRIGGERED), [&](Event& e) {
        log.push_back("root");
        // The target stays the node that dispatched, while the current target is the node whose
        // listener is running.
        EXPECT_EQ(e.target(), &leaf);
        EXPECT_EQ(e.currentTarget(), &root);
    });
    mid.addEventListener(std::string(Event::TRIGGERED), [&](Event&) { log.push_back("mid"); });
    leaf.dispatchEventWith(Event::TRIGGERED, true, Value(3));
    EXPECT_EQ(log, (std::vector<std::string>{"mid", "root"}));
    log.clear();
    // Without bubbling the parents hear nothing, and the leaf has no listener of its own.
    leaf.dispatchEventWith(Event::TRIGGERED, false);
    EXPECT_TRUE(log.empty());
    mid.addEventListener("stop", [&](Event& e) { log.push_back("mid"); e.stopPropagation(); });
    root.addEventListener("stop", [&](Event&) { log.push_back("root"); });
    leaf.dispatchEventWith("stop", true);
    EXPECT_EQ(log, (std::vector<std::string>{"mid"}));
}

TEST(EventDispatcher, PooledEventsAreClearedAndReused) {
    Node n;
    Event* seen = nullptr;
    n.addEventListener("x", [&](Event& e) {
        seen = &e;
        EXPECT_EQ(e.data()["k"].asInt(), 5);
    });
    n.dispatchEventWith("x", false, Value::map({{"k", 5}}));
    size_t pooled = Event::poolSize();
    EXPECT_GE(pooled, 1u);
    // Getting the very object just used shows that the pool hands out the last returned event
    // first. Listeners must therefore not keep an event after their call.
    Event* again = Event::fromPool("y");
    EXPECT_EQ(again, seen);  // the same object handed out again
    EXPECT_TRUE(again->data().isNull());
    // An event taken by hand has to be given back by hand.
    Event::toPool(again);
}


