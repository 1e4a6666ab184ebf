/*
 * Checks the static helpers that turn text and values from the page into data the game can use.
 * Key-value messages and JSON callbacks become Values, and a catalogue Value becomes a pack with
 * its items. Bad or absent input is answered with null, an empty value or zero, so callers test
 * the result instead of catching an error.
 */
#include "core/saldor/requests/RequestHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using core::saldor::requests::RequestHelper;
using platform::data::Value;

// Pairs are cut at "&" and then at "=". A bare name maps to null and "a=" to an empty string, so
// the two remain distinguishable.
TEST(SaldorRequestHelper, ParsesServerMessagePairs) {
    struct Case {
        std::string text;
        Value expected;
    };
    for (const Case& c : std::vector<Case>{
             {"locale=de_DE&events=user", Value::map({{"locale", "de_DE"}, {"events", "user"}})},
             {"a=1&a=2", Value::map({{"a", "2"}})},                 // the later pair wins
             {"a=b=c", Value::map({{"a", "b"}})},                   // the text between the first and second "="
             {"flag&a=", Value::map({{"flag", Value()}, {"a", ""}})},  // no "=": no value
             {"a=%20", Value::map({{"a", "%20"}})},                 // no decoding
             {"", Value::map({})},
         }) {
        EXPECT_EQ(RequestHelper::parseServerMessage(c.text), c.expected) << c.text;
    }
    // No message at all gives null, whereas the empty text above gives an empty map.
    EXPECT_TRUE(RequestHelper::parseServerMessage(std::nullopt).isNull());
}

TEST(SaldorRequestHelper, ParsesEscapedJsonCallbacks) {
    // The escapes are decoded before the JSON is parsed: this text becomes
    // {"error_code":0,"result":{"v":"a b"}}. Parsing first would fail at the leading percent sign.
    EXPECT_EQ(RequestHelper::parseCallBack("%7B%22error_code%22%3A0%2C%22result%22%3A%7B%22v%22%3A%22a%20b%22%7D%7D"),
              Value::map({{"error_code", 0}, {"result", Value::map({{"v", "a b"}})}}));
    // Text without escapes passes through the decoding unchanged, and a list is accepted at the
    // top level.
    EXPECT_EQ(RequestHelper::parseCallBack("[1,2]"), Value::list({1, 2}));
    // "%7B" decodes to a lone "{", so it fails in the parser and not in the decoding. All four
    // inputs end in the same null.
    for (const auto& bad : {std::optional<std::string>(), std::optional<std::string>("not json"),
                            std::optional<std::string>("%7B"), std::optional<std::string>("")})
        EXPECT_TRUE(RequestHelper::parseCallBack(bad).isNull());
    // The payload ends at a second "=", as in parseServerMessage, so a raw "=" inside a payload
    // cuts off the rest.
    EXPECT_EQ(RequestHelper::payloadOf("data_load_result=abc=def"), "abc");
    EXPECT_EQ(RequestHelper::payloadOf("data_load_result=abc"), "abc");
    EXPECT_FALSE(RequestHelper::payloadOf("data_load_result").has_value());
}

// A scheme is recognized in either letter case and kept. Only a URL starting with "//" gets
// "https:" in front, and an empty one stays empty instead of becoming a bare scheme.
TEST(SaldorRequestHelper, ImageUrlsStayOnTheirSchemeOrGetHttps) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : std::vector<Case>{
             {"http://cdn.example/a.png", "http://cdn.example/a.png"},
             {"https://cdn.example/a.png", "https://cdn.example/a.png"},  // never "http:https://..."
             {"HTTPS://cdn.example/a.png", "HTTPS://cdn.example/a.png"},
             {"//cdn.example/a.png", "https://cdn.example/a.png"},        // never plain http
             {"", ""},
         }) {
        EXPECT_EQ(RequestHelper::fetchInventoryPack(Value::map({{"imageUrl", c.in}})).imgUrl, c.out) << c.in;
    }
    EXPECT_EQ(RequestHelper::fetchInventoryPack(Value::map({})).imgUrl, "");
}

TEST(SaldorRequestHelper, BuildsPacksAndTheirItems) {
    // The price is a number here but text in the pack, and "extra" is a key the pack has no use
    // for. "category" is text on the pack but a boolean on an item.
    const Value page = Value::parse(R"({"key":"pack1","imageUrl":"https://x/p.png","category":"coins","description":"Ten",
        "price":4.99,"sale":[{"k":1}],"extra":true,
        "catalogItem":[{"key":"coin","category":true,"imgUrl":"//x/c.png","quantity":"10","description":"Coin"},
                       {"key":"gem","quantity":2.9}]})");
    const auto pack = RequestHelper::fetchInventoryPack(page);
    EXPECT_EQ(pack.key, "pack1");
    EXPECT_EQ(pack.category, "coins");
    EXPECT_EQ(pack.description, "Ten");
    EXPECT_EQ(pack.price, "4.99");
    EXPECT_EQ(pack.sale, Value::list({Value::map({{"k", 1}})}));
    ASSERT_EQ(pack.catalogItem.size(), 2u);
    EXPECT_EQ(pack.catalogItem[0].key, "coin");
    EXPECT_TRUE(pack.catalogItem[0].category);
    EXPECT_EQ(pack.catalogItem[0].imgUrl, "//x/c.png");  // an item's image URL is taken unchanged
    // Quantities may arrive as text or as a number: "10" gives 10, and 2.9 loses its fraction and
    // gives 2.
    EXPECT_EQ(pack.catalogItem[0].quantity, 10);
    EXPECT_EQ(pack.catalogItem[1].quantity, 2);
    EXPECT_FALSE(pack.catalogItem[1].category);
    const auto bare = RequestHelper::fetchInventoryPack(Value::map({{"key", "k"}}));
    // A pack without a category holds no value, while an item without one reads as false.
    EXPECT_FALSE(bare.category.has_value());
    EXPECT_TRUE(bare.sale.isNull());
    EXPECT_TRUE(bare.catalogItem.empty());
    EXPECT_NE(pack.toString().find("pack1"), std::string::npos);
}

// The cut goes toward zero, so -3.5 becomes -3 and not -4. Values that are not numbers, the
// boolean true included, give 0.
TEST(SaldorRequestHelper, NumbersBecomeIntsWithTheFractionCutOff) {
    struct Case {
        Value in;
        int out;
    };
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating it directly would not be an int expression.
    for (const Case& c : std::vector<Case>{{12.7, 12},
                                           {"12.7", 12},
                                           {-3.5, -3},
                                           {"-3.5", -3},
                                           {7, 7},
                                           {"abc", 0},
                                           {Value(), 0},
                                           {true, 0},
                                           {1e300, 2147483647},   // held in the int range
                                           {"-1e300", -2147483647 - 1},
                                           {"nan", 0}})
        EXPECT_EQ(RequestHelper::intOf(c.in), c.out) << c.in.dump();
}
