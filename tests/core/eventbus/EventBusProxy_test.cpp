/*
 * Two separate channels of one bus are exercised: scene events, sent by type name and built from a
 * pool, and general events, sent as objects that the caller owns. Listeners are held in order by
 * type and topic, and a key decides whether two registrations are the same. Changes made while a
 * dispatch runs are the main concern: a removal takes effect at once for calls, while the list
 * itself is compacted after the outermost dispatch. General events may also be handed back to a
 * pool manager, depending on a parameter.
 */
#include "core/eventbus/EventBusProxy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/poolmanager/DefaultPoolManagerImplementation.h"
#include "core/poolmanager/PoolNotRegistredError.h"

using core::eventbus::EventBusProxy;
using platform::data::Dict;
using platform::data::Value;
using platform::events::Event;
using platform::events::ListenerKey;

namespace {

// Collects the names of called listeners in order. A key is built from the recorder and the hash
// of the name, so asking again for the same name gives an equal key, and a listener can be removed
// without keeping its function. The functions hold a pointer to the recorder, which must be alive
// whenever they are called.
struct Recorder {
    std::vector<std::string> calls;
    ListenerKey key(const std::string& name) { return ListenerKey::of(this, std::hash<std::string>{}(name)); }
    platform::events::Listener fn(const std::string& name) {
        return [this, name](Event&) { calls.push_back(name); };
    }
};

// Registered as object plus method pointer. That pair serves as the identity, so no key is needed
// to remove it.
struct Owner {
    int heard = 0;
    void onEvent(Event&) { ++heard; }
};

}  // namespace

TEST(EventBusScene, TopicMatching) {
    struct Case {
        const char* listenTopic;
        const char* dispatchTopic;
        bool heard;
    };
    // Topics have to be equal. The empty topic is no wildcard: its listener misses "TOPIC_UI", and
    // a dispatch without a topic misses a listener on "TOPIC_UI".
    const std::vector<Case> cases = {
        {"", "", true},         {"", "TOPIC_UI", false},        {"TOPIC_UI", "", false},
        {"TOPIC_UI", "TOPIC_UI", true}, {"TOPIC_UI", "topic_achievements", false},
    };
    for (const Case& c : cases) {
        EventBusProxy bus(static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr);
        int heard = 0;
        bus.addSceneEventListener("A", [&](Event&) { ++heard; }, c.listenTopic);
        bus.dispatchSceneEventWith("A", {}, c.dispatchTopic);
        // Another type on the same topic must not be heard, so the count stays at 0 or 1.
        bus.dispatchSceneEventWith("B", {}, c.dispatchTopic);
        EXPECT_EQ(heard, c.heard ? 1 : 0) << "listen '" << c.listenTopic << "' dispatch '" << c.dispatchTopic << "'";
    }
}

TEST(EventBusScene, DuplicateAddAndIndependentTopics) {
    EventBusProxy bus(static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr);
    Owner o;
    bus.addSceneEventListener("A", &o, &Owner::onEvent);
    // The repeated registration is ignored, which is why a single dispatch counts 1 and not 2.
    bus.addSceneEventListener("A", &o, &Owner::onEvent);
    bus.dispatchSceneEventWith("A");
    EXPECT_EQ(o.heard, 1);

    bus.addSceneEventListener("A", &o, &Owner::onEvent, "TOPIC_UI");
    bus.dispatchSceneEventWith("A", {}, "TOPIC_UI");
    bus.dispatchSceneEventWith("A");
    // The same method on a topic is a second, independent registration: 1 from before, 1 through
    // the topic and 1 without it.
    EXPECT_EQ(o.heard, 3);
    bus.removeSceneEventListener("A", &o, &Owner::onEvent);
    bus.dispatchSceneEventWith("A");
    bus.dispatchSceneEventWith("A", {}, "TOPIC_UI");
    // The removal names no topic, so just the plain registration goes. Of the two dispatches the
    // one on "TOPIC_UI" is heard, and 3 becomes 4.
    EXPECT_EQ(o.heard, 4);
}

TEST(EventBusScene, ReAddedListenerMovesToTheEnd) {
    EventBusProxy bus(static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr);
    Recorder r;
    for (const char* n : {"a", "b", "c"}) bus.addSceneEventListener("E", r.key(n), r.fn(n));
    // The removed entry may still be in the list when its key is added again. It must not come
    // back to life in its old first place; the new one goes behind "c".
    bus.removeSceneEventListener("E", r.key("a"));
    bus.addSceneEventListener("E", r.key("a"), r.fn("a"));
    bus.dispatchSceneEventWith("E");
    EXPECT_EQ(r.calls, (std::vector<std::string>{"b", "c", "a"}));
}

TEST(EventBusScene, ChangesDuringADispatch) {
    // Each case: what the first listener does while "E" is dispatched, then the
    // calls of that dispatch and of the next one.
    struct Case {
        std::string name;
        std::function<void(EventBusProxy&, Recorder&)> duringFirst;
        std::vector<std::string> firstDispatch;
        std::vector<std::string> secondDispatch;
    };
    // A removed listener whose turn has not come is skipped at once, while removing one that has
    // already run changes just the next dispatch. A new listener waits for the next dispatch, and
    // so does one removed and added again: "c" is missing from the first round and present in the
    // second.
    const std::vector<Case> cases = {
        {"remove later", [](EventBusProxy& b, Recorder& r) { b.removeSceneEventListener("E", r.key("c")); },
         {"b", "c0"}, {"b"}},
        {"remove earlier", [](EventBusProxy& b, Recorder& r) { b.removeSceneEventListener("E", r.key("a")); },
         {"a", "b", "c"}, {"b", "c"}},
        {"add new", [](EventBusProxy& b, Recorder& r) { b.addSceneEventListener("E", r.key("d"), r.fn("d")); },
         {"a", "b", "c"}, {"a", "b", "c", "d"}},
        {"remove and re-add later",
         [](EventBusProxy& b, Recorder& r) {
             b.removeSceneEventListener("E", r.key("c"));
             b.addSceneEventListener("E", r.key("c"), r.fn("c"));
         },
         {"a", "b"}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        EventBusProxy bus(static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr);
        Recorder r;
        bool once = true;
        const bool firstIsA = c.name != "remove later";
        // In "remove later" the first listener is b and "c0" is the dispatch marker.
        if (firstIsA) bus.addSceneEventListener("E", r.key("a"), r.fn("a"));
        // Records "b" first and then makes the change, so the change happens in the middle of the
        // dispatch, with "c" still to come.
        bus.addSceneEventListener("E", r.key("b"), [&, f = r.fn("b")](Event& e) {
            f(e);
            // Without this guard the second dispatch would repeat the change, and its expected
            // calls would not show the settled list.
            if (once) {
                once = false;
                c.duringFirst(bus, r);
            }
        });
        bus.addSceneEventListener("E", r.key("c"), r.fn("c"));
        bus.dispatchSceneEventWith("E");
        std::vector<std::string> first = r.calls;
        if (!firstIsA) first.push_back("c0");
        EXPECT_EQ(first, c.firstDispatch) << c.name;
        r.calls.clear();
        bus.dispatchSceneEventWith("E");
        EXPECT_EQ(r.calls, c.secondDispatch) << c.name;
    }
}

TEST(EventBusScene, CommitAfterTheOutermostDispatch) {
    EventBusProxy bus(static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr);
    Recorder r;
    bus.addSceneEventListener("X", r.key("x"), r.fn("x"));
    bus.removeSceneEventListener("X", r.key("x"));
    // The removal has just marked the entry. The length counts marked entries too, so it is still
    // 1.
    EXPECT_EQ(bus.sceneListLength("X"), 1u) << "nothing is taken out without a dispatch";
    // The type has no listeners, yet the end of its dispatch cleans the lists of other types.
    bus.dispatchSceneEventWith("no-listeners");
    EXPECT_EQ(bus.sceneListLength("X"), 0u) << "any scene dispatch compacts";

    // Nested: inner dispatch removes; the list keeps its length until the outer ends.
    size_t lengthAfterInner = 0;
    bus.addSceneEventListener("Inner", r.key("inner"), [&](Event&) { bus.removeSceneEventListener("Outer", r.key("o2")); });
    bus.addSceneEventListener("Outer", r.key("o1"), [&](Event&) {
        bus.dispatchSceneEventWith("Inner");
        // The inner dispatch has ended, but the outer one is still walking this list. Taking "o2"
        // out now would shift entries beneath it, so the length must still be 2.
        lengthAfterInner = bus.sceneListLength("Outer");
        EXPECT_EQ(bus.sceneDispatchDepth(), 1);
    });
    bus.addSceneEventListener("Outer", r.key("o2"), r.fn("o2"));
    bus.dispatchSceneEventWith("Outer");
    EXPECT_EQ(lengthAfterInner, 2u);
    EXPECT_EQ(bus.sceneListLength("Outer"), 1u);
    // "o2" was removed before its turn, so it is not called although its entry was still in the
    // list.
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(bus.sceneDispatchDepth(), 0);
}

TEST(EventBusScene, AThrowingListenerEndsTheDispatchAndRestoresTheDepth) {
    EventBusProxy bus(static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr);
    Recorder r;
    bus.addSceneEventListener("T", r.key("thrower"), [&](Event&) {
        // Marks the next listener before the throw, so that there is a removal still to be carried
        // out when the dispatch breaks off.
        bus.removeSceneEventListener("T", r.key("after"));
        throw std::runtime_error("boom");
    });
    bus.addSceneEventListener("T", r.key("after"), r.fn("after"));
    EXPECT_THROW(bus.dispatchSceneEventWith("T"), std::runtime_error);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(bus.sceneDispatchDepth(), 0);
    // The exception skips the compaction but not the restoring of the depth. The marked entry is
    // still there, so the length is 2.
    EXPECT_EQ(bus.sceneListLength("T"), 2u);
    bus.removeSceneEventListener("T", r.key("thrower"));
    // With the depth back at 0, the next dispatch compacts again and takes out both marked
    // entries. A depth left at 1 would keep them in the list.
    bus.dispatchSceneEventWith("other");
    EXPECT_EQ(bus.sceneListLength("T"), 0u);
}

TEST(EventBusScene, PooledSceneEventCarriesTypeAndDataAndIsCleared) {
    EventBusProxy bus(static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr);
    Event* seen = nullptr;
    bus.addSceneEventListener("GameEvent", [&](Event& e) {
        // The address is kept beyond the dispatch on purpose. The pool still holds the object, so
        // its cleared state can be read afterwards.
        seen = &e;
        EXPECT_EQ(e.type(), "GameEvent");
        EXPECT_FALSE(e.bubbles());
        EXPECT_EQ(e.data()["score"].asInt(), 40);
    });
    bus.dispatchSceneEventWith("GameEvent", Value::map({{"score", 40}}), "");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->type(), "") << "back in the scene event pool, cleared";
    EXPECT_TRUE(seen->data().isNull());
    // Getting the same address back shows that the bus took its event from this pool and returned
    // it.
    Event* next = Event::fromPool("again");
    EXPECT_EQ(next, seen) << "reused";
    // The pool is shared through static calls, so the event is put back for later users.
    Event::toPool(next);
}

TEST(EventBusScene, RemoveAllKeepsARunningDispatchGoing) {
    EventBusProxy bus(static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr);
    Recorder r;
    // This listener does not record itself, so "b" in the calls proves that the running dispatch
    // went on after the removal.
    bus.addSceneEventListener("E", r.key("a"), [&](Event&) { bus.removeAllSceneEventListeners(); });
    bus.addSceneEventListener("E", r.key("b"), r.fn("b"));
    bus.dispatchSceneEventWith("E");
    // Unlike the removal of a single listener, removing all does not silence those whose turn is
    // still to come. The next dispatch adds no call.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"b"}));
    bus.dispatchSceneEventWith("E");
    EXPECT_EQ(r.calls.size(), 1u);
}

namespace {

// An event that can also live in a pool. Its payload is cleared on return, so an empty payload
// tells a test that the event went back. Its object info is its type, "pooled", the same text
// under which the tests register the pool.
class PooledEvent : public Event, public core::poolmanager::IPoolable {
public:
    static constexpr std::string_view QUALIFIED_NAME = "tests::PooledEvent";
    PooledEvent() : Event("pooled") {}
    std::optional<std::string> getObjectInfo() const override { return type(); }
    void onReturnToPool() override { payload.clear(); }
    void onGetFromPool() override {}
    std::string_view getQualifiedClassName() const override { return QUALIFIED_NAME; }
    std::string payload;
};

// Makes the same kind of event whatever class or info is asked for, which is enough because each
// test registers a single pool.
class PooledFactory : public core::poolmanager::IObjectFactory {
public:
    std::shared_ptr<core::poolmanager::IPoolable> createObject(std::string_view, std::optional<std::string_view>) override {
        return std::make_shared<PooledEvent>();
    }
};

}  // namespace

TEST(EventBusGeneral, PoolableEventsGoBackOnlyWithTheFlagTrue) {
    struct Case {
        const char* name;
        std::optional<Value> param;
        bool returned;
    };
    // The flag has to be the boolean true. The text "true" and the number 1 are not converted, and
    // an absent flag counts as false.
    const std::vector<Case> cases = {
        {"absent", std::nullopt, false}, {"false", Value(false), false}, {"text", Value("true"), false},
        {"one", Value(1), false},        {"true", Value(true), true},
    };
    for (const Case& c : cases) {
        core::poolmanager::DefaultPoolManagerImplementation pm;
        PooledFactory f;
        pm.registerObjectPool<PooledEvent>("pooled", &f);
        Dict params;
        if (c.param) params.set(EventBusProxy::PARAM_USE_POOLMANAGER, *c.param);
        EventBusProxy bus(&pm, &params);
        auto event = pm.getObject<PooledEvent>("pooled");
        event->payload = "data";
        std::string heard;
        // The payload is copied while the listener runs. Reading it after the dispatch would be
        // too late when the event has been returned and cleared.
        bus.addEventListener("pooled", [&](Event& e) { heard = static_cast<PooledEvent&>(e).payload; });
        EXPECT_TRUE(bus.dispatchEvent(*event));
        EXPECT_EQ(heard, "data") << c.name;
        EXPECT_EQ(event->payload.empty(), c.returned) << c.name;
        // The one event was taken out of the pool before, so the free count is 1 exactly when it
        // has come back and 0 otherwise.
        EXPECT_EQ(pm.freeCount(PooledEvent::QUALIFIED_NAME, "pooled"), c.returned ? 1u : 0u) << c.name;
    }
}

TEST(EventBusGeneral, ReturningToAMissingPoolOrTwiceFails) {
    core::poolmanager::DefaultPoolManagerImplementation pm;
    Dict params{{std::string(EventBusProxy::PARAM_USE_POOLMANAGER), true}};
    EventBusProxy bus(&pm, &params);
    auto event = std::make_shared<PooledEvent>();
    // The event was made without a pool, and none is registered yet, so handing it back fails
    // after the dispatch.
    EXPECT_THROW(bus.dispatchEvent(*event), core::poolmanager::PoolNotRegistredError);
    PooledFactory f;
    pm.registerObjectPool<PooledEvent>("pooled", &f);
    // With the pool registered the same event is accepted, although the pool did not create it.
    // The next dispatch hands it back a second time, which the pool refuses.
    bus.dispatchEvent(*event);
    try {
        bus.dispatchEvent(*event);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Instance already in pool. Duplication detected!");
    }
}

namespace {
// It can be heard in two ways: by its class, and by the type text set in its constructor. The test
// below uses both to keep them apart.
struct ChangeRequest : Event {
    ChangeRequest() : Event("change.request") {}
    std::string target;
};
struct ClassOwner {
    std::vector<std::string> got;
    void onRequest(ChangeRequest& e) { got.push_back(e.target); }
};
}  // namespace

TEST(EventBusGeneral, TypeAndClassListenersOnTopicsAndChannelsApart) {
    EventBusProxy bus(static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr);
    ClassOwner owner;
    bus.addEventClassListener(&owner, &ClassOwner::onRequest);
    // Added twice, yet a dispatch below delivers one entry, so class listeners are protected
    // against duplicates too.
    bus.addEventClassListener(&owner, &ClassOwner::onRequest);
    int typed = 0, onTopic = 0, scene = 0;
    bus.addEventListener("change.request", [&](Event&) { ++typed; });
    bus.addEventListener("complete", [&](Event&) { ++onTopic; }, "localization_manager");
    bus.addSceneEventListener("change.request", [&](Event&) { ++scene; });

    ChangeRequest req;
    req.target = "IntroState";
    bus.dispatchEvent(req);
    EXPECT_EQ(owner.got, (std::vector<std::string>{"IntroState"}));
    EXPECT_EQ(typed, 1);
    EXPECT_EQ(scene, 0) << "the channels share nothing";
    // Neither the class listener nor the typed one is registered on this topic. That the typed
    // count is 2 at the end, after one more plain dispatch, shows that it missed this event.
    bus.dispatchEvent(req, "some_topic");
    EXPECT_EQ(owner.got.size(), 1u);

    Event complete("complete");
    bus.dispatchEvent(complete);
    EXPECT_EQ(onTopic, 0);
    bus.dispatchEvent(complete, "localization_manager");
    EXPECT_EQ(onTopic, 1);

    // The same type text on the base class. The listener by type hears it, but the one by class
    // must not, since the object is no ChangeRequest.
    Event plain("change.request");
    bus.dispatchEvent(plain);
    EXPECT_EQ(owner.got.size(), 1u) << "a class listener hears only its class";
    EXPECT_EQ(typed, 2);

    // One removal is enough after the two additions, because the second one had no effect.
    bus.removeEventClassListener(&owner, &ClassOwner::onRequest);
    bus.dispatchEvent(req);
    EXPECT_EQ(owner.got.size(), 1u);
}

TEST(EventBusGeneral, RemovalDuringADispatchIsDeferred) {
    EventBusProxy bus(static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr);
    Recorder r;
    // The general channel follows the same rules as the scene channel: "b" is skipped although its
    // turn was next, and "c" waits for the following dispatch.
    bus.addEventListener("E", r.key("a"), [&](Event&) {
        r.calls.push_back("a");
        bus.removeEventListener("E", r.key("b"));
        bus.addEventListener("E", r.key("c"), r.fn("c"));
    });
    bus.addEventListener("E", r.key("b"), r.fn("b"));
    Event e("E");
    bus.dispatchEvent(e);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"a"}));
    r.calls.clear();
    // Removed outside a dispatch. Otherwise "a" would run again and register "c" once more.
    bus.removeEventListener("E", r.key("a"));
    bus.dispatchEvent(e);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"c"}));
    // "a" and "b" have been compacted away by the end of the second dispatch, which leaves "c".
    EXPECT_EQ(bus.generalBus().listenerCount("E"), 1u);
}
