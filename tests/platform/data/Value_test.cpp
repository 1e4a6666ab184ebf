/*
 * Exercises the dynamic value type that holds JSON-like data as well as references to C++ objects.
 * Typed reads fall back instead of failing, and maps keep insertion order when written but ignore
 * it when compared. Parsing reports trouble through a null result and an optional error string.
 */
#include "platform/data/Value.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using platform::data::Dict;
using platform::data::List;
using platform::data::Value;

TEST(Value, TypesAndFallbacks) {
    Value v;
    EXPECT_TRUE(v.isNull());
    // Reading through a null value does not fail: the lookup ends in the fallback given to the
    // final read.
    EXPECT_EQ(v["missing"].asInt(7), 7);
    EXPECT_EQ(v.at(3).asString("x"), "x");
    EXPECT_TRUE(Value(true).isTrue());
    EXPECT_FALSE(Value(1).isTrue());  // a truthy number is not the flag true
    EXPECT_FALSE(Value("true").isTrue());
    EXPECT_EQ(Value(2.9).asInt(), 2);
    EXPECT_EQ(Value(-2.9).asInt(), -2);
    EXPECT_DOUBLE_EQ(Value(3).asNumber(), 3.0);
    // 1e300 lies far outside the integer range, so the fallback 5 is returned; 2.9 and -2.9 above
    // fit and are cut towards zero.
    EXPECT_EQ(Value(1e300).asInt(5), 5);
    EXPECT_EQ(Value(3), Value(3.0));
}

TEST(Value, MapKeepsInsertionOrderAndJsonRoundTrips) {
    Value v;
    v["z"] = 1;
    v["a"] = "text";
    v["m"]["inner"] = Value::list({1, 2.5, false, nullptr});
    EXPECT_EQ(v.dump(), R"({"z":1,"a":"text","m":{"inner":[1,2.5,false,null]}})");
    Value back = Value::parse(v.dump());
    EXPECT_EQ(back, v);
    // The written 1 has no decimal point, so it must come back as an integer, not merely as an
    // equal number.
    EXPECT_TRUE(back["m"]["inner"].at(0).isInt());
    std::string err;
    EXPECT_TRUE(Value::parse("{not json", &err).isNull());
    EXPECT_FALSE(err.empty());
}

TEST(Value, MapEqualityIgnoresOrder) {
    Value a = Value::map({{"x", 1}, {"y", 2}});
    Value b = Value::map({{"y", 2}, {"x", 1}});
    EXPECT_EQ(a, b);
    b["y"] = 3;
    EXPECT_NE(a, b);
}

TEST(Value, ObjectReferencesCheckTheirType) {
    struct A { int n = 4; };
    struct B {};
    A a;
    Value v = Value::ref(&a);
    ASSERT_NE(v.as<A>(), nullptr);
    EXPECT_EQ(v.as<A>()->n, 4);
    EXPECT_EQ(v.as<B>(), nullptr);
    EXPECT_TRUE(v.toJson().is_null());
    auto shared = std::make_shared<A>();
    std::weak_ptr<A> weak = shared;
    Value owning = Value::shared(shared);
    shared.reset();
    // The value holds its own reference, so the object outlives the test's pointer and goes when
    // the value is overwritten.
    EXPECT_FALSE(weak.expired());
    owning = Value();
    EXPECT_TRUE(weak.expired());
}

// Text from a file, the store or a server may nest without end: it is refused, never a crash.
TEST(Value, ParseRefusesTooDeepNesting) {
    struct Case {
        std::string open, close;
    };
    for (const Case& c : {Case{"[", "]"}, Case{"{\"a\":", "}"}}) {
        std::string text;
        for (int i = 0; i < 200000; ++i) text += c.open;
        text += "1";
        for (int i = 0; i < 200000; ++i) text += c.close;
        std::string err;
        EXPECT_TRUE(Value::parse(text, &err).isNull()) << c.open;
        EXPECT_NE(err.find("nest"), std::string::npos) << err;
    }
    // Brackets inside a string do not count; ordinary depth still reads.
    std::string deepButFine;
    for (int i = 0; i < 100; ++i) deepButFine += "[";
    // The escaped quote keeps the string open: a depth count that ended the string there would
    // take the following brackets for nesting.
    deepButFine += "\"[[[[[[\\\"[[[[\"";
    for (int i = 0; i < 100; ++i) deepButFine += "]";
    std::string err;
    Value v = Value::parse(deepButFine, &err);
    EXPECT_TRUE(err.empty()) << err;
    EXPECT_TRUE(v.isList());
}
