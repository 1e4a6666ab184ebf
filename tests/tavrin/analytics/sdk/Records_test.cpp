/*
 * Pins down the JSON wire form of analytics messages and batches, the comparison of messages by
 * creation time, the values settings start with, and a few small record types. The wire tests
 * mostly start from one filled-in message, change the member in question and compare the whole
 * text, so member order, nulls and number formatting all count. There is no fixture: the tests
 * build their own objects and can run in whatever order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tavrin/analytics/sdk/EventMessage.h"
#include "tavrin/analytics/sdk/EventMessageBatch.h"
#include "tavrin/analytics/sdk/Settings.h"
#include "tavrin/analytics/sdk/impl/model/InputState.h"
#include "tavrin/analytics/sdk/impl/model/PriceInfo.h"
#include "tavrin/analytics/sdk/impl/model/ScreenOrientation.h"

using namespace tavrin::analytics::sdk;
using platform::data::Value;
namespace model = tavrin::analytics::sdk::impl::model;

namespace {

// Leaves sentTime and payload unset, so the wire tests see null for the first and fill in the
// second themselves. A call makes a new object, which lets the batch test rename one message
// without touching the other.
EventMessagePtr message() {
    auto m = std::make_shared<EventMessage>();
    m->eventName = "PageView";
    m->eventId = "0b5c2d8e-1111-4222-8333-944455556666";
    m->appId = "app";
    m->hostId = "host";
    m->SDK = "Device.Analytics.SDK v.1.4.14.0";
    m->eventTime = "2026-03-01T12:00:00-00:00";
    // The same instant as eventTime in milliseconds since 1970: 20513 days and 12 hours.
    m->createTimeNumber = 1772366400000.0;
    return m;
}

TEST(EventMessageWire, FormsOfTheMessageAndItsPayload) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Value payload;
        // The text expected right after "payload": in the message, not a whole document.
        const char* payloadJson;
    };
    const Case cases[] = {
        {"no payload", Value(), "null"},
        {"empty payload", Value(platform::data::Dict()), "{}"},
        {"integral real without a fraction", Value::map({{"Score", 250.0}}), R"({"Score":250})"},
        {"fraction kept", Value::map({{"Price", 0.99}}), R"({"Price":0.99})"},
        {"NaN is null", Value::map({{"Value", nan}}), R"({"Value":null})"},
        {"flags, null and nested objects in insertion order",
         Value::map({{"b", true}, {"a", nullptr}, {"n", Value::map({{"z", 1}, {"y", "t"}})}}),
         R"({"b":true,"a":null,"n":{"z":1,"y":"t"}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventMessagePtr m = message();
        m->payload = c.payload;
        // The full text is compared, so a reordered or omitted member fails. createTimeNumber is a
        // double but has to come out as plain digits, with neither fraction nor exponent.
        const std::string expected = std::string(R"({"eventName":"PageView","eventId":"0b5c2d8e-1111-4222-8333-944455556666",)") +
                                     R"("sentTime":null,"appId":"app","hostId":"host","SDK":"Device.Analytics.SDK v.1.4.14.0",)" +
                                     R"("payload":)" + c.payloadJson +
                                     R"(,"eventTime":"2026-03-01T12:00:00-00:00","createTimeNumber":1772366400000})";
        EXPECT_EQ(m->toJsonText(), expected);
        // What is written reads back with the same wire form.
        EventMessagePtr back = EventMessage::fromJsonText(m->toJsonText());
        // Stops here on a refused text, since the next line dereferences the pointer.
        ASSERT_TRUE(back);
        // Comparing texts instead of values lets the NaN case pass too: NaN is written as null,
        // read back as null and written as null again, while NaN never equals itself.
        EXPECT_EQ(back->toJsonText(), expected);
    }
}

// Unset members are written as null, not left out, so a reader finds the same nine keys in a fresh
// message as in a filled one.
TEST(EventMessageWire, AFreshMessageIsAllNull) {
    EXPECT_EQ(EventMessage().toJsonText(),
              R"({"eventName":null,"eventId":null,"sentTime":null,"appId":null,"hostId":null,"SDK":null,"payload":null,)"
              R"("eventTime":null,"createTimeNumber":null})");
}

TEST(EventMessageWire, ABatchCarriesItsMessagesAndItsSentTime) {
    auto batch = std::make_shared<EventMessageBatch>();
    // A batch whose list was never set writes null, which differs from the [] of an empty list.
    EXPECT_EQ(batch->toJsonText(), R"({"eventMessages":null,"sentTime":null})");
    EventMessagePtr a = message(), b = message();
    b->eventName = "BeginSession";
    batch->eventMessages = std::vector<EventMessagePtr>{a, b};
    batch->sentTime = "2026-03-01T12:00:01-00:00";
    const auto j = batch->toJson();
    ASSERT_EQ(j["eventMessages"].size(), 2u);
    // Index 1 is b, so the list keeps the order in which the messages were put in.
    EXPECT_EQ(j["eventMessages"][1]["eventName"], "BeginSession");
    EXPECT_EQ(j["sentTime"], "2026-03-01T12:00:01-00:00");
}

// A refusal gives a null message and puts the reason in the error text. The reason names the
// offending member, or says that the text is no object or no JSON at all.
TEST(EventMessageWire, StoredFormsWithWrongMemberTypesAreRefused) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"[1,2]", "not a JSON object"},
        {"{\"eventName\": 5}", "\"eventName\" is not a text"},
        {"{\"payload\": [1]}", "\"payload\" is not an object"},
        {"{\"createTimeNumber\": \"soon\"}", "\"createTimeNumber\" is not a number"},
        {"{\"eventId\": ", "not JSON"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that the text of an earlier case cannot satisfy a later one.
        std::string error;
        EXPECT_FALSE(EventMessage::fromJsonText(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.fault) << c.text;
    }
}

TEST(EventMessageOrder, CompareByCreateTime) {
    EventMessage a, b;
    a.createTimeNumber = 10;
    b.createTimeNumber = 20;
    EXPECT_EQ(EventMessage::compareByCreateTime(a, b), -1);
    EXPECT_EQ(EventMessage::compareByCreateTime(b, a), 1);
    b.createTimeNumber = 10;
    // Equal times compare as 0, so a sort by this comparison has to be stable if messages of the
    // same millisecond are to keep their order.
    EXPECT_EQ(EventMessage::compareByCreateTime(a, b), 0);
}

// The constructor's three numbers land in offlineMessagesCount, batchMessagesCount and flushTime.
// Settings made this way are not the defaults with three changes: idleTimeout is 0 there and
// 300000 in the default object.
TEST(TrackingSettings, DefaultsAndConstructorValues) {
    auto d = Settings::Default();
    Settings made(7, 3, 500, ValidationOptions::RaiseErrors());
    EXPECT_EQ(d->maxPayloadKeyLength(), 50);
    EXPECT_EQ(d->maxPayloadValueLength(), 255);
    EXPECT_EQ(d->maxEventNameLength(), 50);
    const struct {
        const char* property;
        // One integer type carries counts, times and the usePersistentStorage flag, whose true
        // becomes 1.
        int64_t defaults, constructed, defaultsGot, constructedGot;
    } rows[] = {
        {"offlineMessagesCount", 100, 7, d->offlineMessagesCount(), made.offlineMessagesCount()},
        {"batchMessagesCount", 20, 3, d->batchMessagesCount(), made.batchMessagesCount()},
        {"flushTime", 1000, 500, d->flushTime(), made.flushTime()},
        {"idleTimeout", 300000, 0, d->idleTimeout(), made.idleTimeout()},
        {"environmentCheckTimeout", 1000, 1000, d->environmentCheckTimeout(), made.environmentCheckTimeout()},
        {"usePersistentStorage", 1, 1, d->usePersistentStorage(), made.usePersistentStorage()},
        {"maxPayloadValueLength", 255, 255, d->maxPayloadValueLength(), made.maxPayloadValueLength()},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.defaultsGot, r.defaults) << r.property;
        EXPECT_EQ(r.constructedGot, r.constructed) << r.property;
    }
    // Compared by address: the options are shared objects, and identity is what tells silent from
    // raising.
    EXPECT_EQ(&d->validationOptions(), &ValidationOptions::Silent());
    EXPECT_EQ(&made.validationOptions(), &ValidationOptions::RaiseErrors());
}

// Callers may change what Default() hands them, so a change to one result must not show up in the
// next.
TEST(TrackingSettings, EveryReadOfTheDefaultIsANewObject) {
    auto first = Settings::Default();
    first->setUsePersistentStorage(false);
    auto second = Settings::Default();
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(second->usePersistentStorage());
}

TEST(TrackingEnumerations, InputStateReadsAndJoins) {
    // and_ changes the object it is called on, so two reads of Mouse have to be separate objects;
    // otherwise joining a state to one would alter the other.
    EXPECT_NE(model::InputState::Mouse().get(), model::InputState::Mouse().get());
    auto undefined = model::InputState::Undefined();
    undefined->and_(*model::InputState::Touch());
    EXPECT_EQ(undefined->toInt(), 2);
    EXPECT_EQ(undefined->toString(), "Undefined|Touch");
    // Joining a state that is already there adds nothing: the text does not become
    // "Undefined|Touch|Touch".
    undefined->and_(*model::InputState::Touch());
    EXPECT_EQ(undefined->toString(), "Undefined|Touch");
    // These two orientations share a number and differ in name, so the number alone cannot be
    // turned back into an orientation.
    EXPECT_EQ(model::ScreenOrientation::LandscapeFlipped().toInt(), model::ScreenOrientation::Portrait().toInt());
    EXPECT_NE(model::ScreenOrientation::LandscapeFlipped().toString(), model::ScreenOrientation::Portrait().toString());
}

// The two-argument form means no tax and US dollars. A clone has to keep the currency it was given
// and not fall back to that default.
TEST(TrackingRecords, PriceDefaults) {
    model::PriceInfo plain(0.99, 100);
    EXPECT_EQ(plain.taxAmount(), 0);
    EXPECT_EQ(plain.currencyCode(), "USD");
    model::PriceInfo euro(1.5, 1, 0.2, "EUR");
    EXPECT_EQ(euro.clone()->currencyCode(), "EUR");
}

}  // namespace
