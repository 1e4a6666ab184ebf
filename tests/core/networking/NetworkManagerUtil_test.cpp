/*
 * Checks the helper functions that turn values into the texts used on the wire and back. They
 * cover signatures, server times, result records for page answers, item lists, path checks and
 * flat XML. The helpers are called without any set-up and share no state here, so each test is a
 * table of inputs with the expected output. Many rows fix odd cases, such as null, empty, missing
 * or oversized input, because callers depend on exactly these results.
 */
#include "core/networking/NetworkManagerUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/Md5.h"

using core::networking::NetworkManagerUtil;
using platform::data::List;
using platform::data::Value;

TEST(WebServiceUtil, SignaturesSkipNullsAndAppendTheSalt) {
    using platform::crypto::Md5;
    struct Case {
        List values;
        std::optional<std::string> salt;
        std::string text;
    };
    // The texts of the values are joined without a separator, then the salt follows. In the first
    // row the null and the text "null" both drop out, leaving "a", "5" and "s". A missing salt is
    // not the same as an empty one: it appends the word "null".
    for (const Case& c : std::vector<Case>{
             {{Value("a"), Value(), Value("null"), Value(5)}, "s", "a5s"},
             {{Value(40.0), Value(true), Value(false)}, "s", "40truefalses"},  // shortest number text
             {{Value(12.5), Value(int64_t(1700000000123))}, "", "12.51700000000123"},
             {{Value("caf\xC3\xA9")}, "s", "caf\xC3\xA9s"},                        // UTF-8 bytes
             {{Value("undefined")}, "s", "undefineds"},                          // absent answer fields are not skipped
             {{Value("x")}, std::nullopt, "xnull"},
         }) {
        // The table holds the text before hashing, so a failure prints what should have gone into
        // the MD5.
        EXPECT_EQ(NetworkManagerUtil::createSignature(c.values, c.salt), Md5::hex(c.text)) << c.text;
    }
}

TEST(WebServiceUtil, ServerTimesReadDigitsAndAnOffset) {
    constexpr int64_t H = 3600000;
    struct Case {
        std::string text;
        std::optional<int64_t> ms;
    };
    // The first run of digits is the time in milliseconds, and an offset directly after it is
    // added with its sign: 5000+0330 gives 5000 + 12600000 = 12605000. Two offset digits alone
    // mean hours. No digits, or a number too large, gives no value, which stays distinct from time
    // 0.
    for (const Case& c : std::vector<Case>{
             {"5000", 5000},
             {"/Date(5000+0300)/", 5000 + 3 * H},
             {"/Date(5000+0330)/", 5000 + 3 * H + H / 2},  // three and a half hours
             {"/Date(5000-0100)/", 5000 - H},
             {"5000+03", 5000 + 3 * H},
             {"5000 +0300", 5000},                         // the offset must follow the digits
             {"t=17 and 18", 17},
             {"no digits", std::nullopt},
             {"", std::nullopt},
             {"99999999999999999999999", std::nullopt},    // not a clock
         }) {
        EXPECT_EQ(NetworkManagerUtil::msFromServerTime(c.text), c.ms) << c.text;
    }
}

TEST(WebServiceUtil, PageAnswersBecomeResultRecords) {
    struct Case {
        Value answer;
        Value record;
    };
    // An answer object is kept whole under Result, and its error_code and error_message are copied
    // to the outer fields, with 0 and "OK" filling in. The two are independent, so code 7 without
    // a message still reads "OK". Plain values are wrapped under "Value", but null stays null.
    for (const Case& c : std::vector<Case>{
             {Value(5), Value::map({{"ErrorCode", 0}, {"ErrorMessage", "OK"}, {"Result", Value::map({{"Value", 5}})}})},
             {Value("t"), Value::map({{"ErrorCode", 0}, {"ErrorMessage", "OK"}, {"Result", Value::map({{"Value", "t"}})}})},
             {Value::map({{"error_code", 7}}),
              Value::map({{"ErrorCode", 7}, {"ErrorMessage", "OK"}, {"Result", Value::map({{"error_code", 7}})}})},
             {Value::map({{"error_code", 0}, {"error_message", "m"}}),
              Value::map({{"ErrorCode", 0}, {"ErrorMessage", "m"}, {"Result", Value::map({{"error_code", 0}, {"error_message", "m"}})}})},
             {Value(), Value::map({{"ErrorCode", 0}, {"ErrorMessage", "OK"}, {"Result", Value()}})},
         }) {
        // The helper returns JSON text; parsing it first keeps spacing out of the comparison.
        EXPECT_EQ(Value::parse(NetworkManagerUtil::createResultData(c.answer)), c.record) << c.answer.dump();
    }
}

TEST(WebServiceUtil, ItemListsEncodeAndDecode) {
    // The rows try each source of the item name: Key, Id, an empty Key with an SKU, and no name at
    // all. One row has a quantity of 0.
    const List items = {Value::map({{"Key", "a"}, {"Quantity", 2}, {"SaleKey", "x"}}), Value::map({{"Id", "b"}, {"Quantity", 1}}),
                        Value::map({{"Key", ""}, {"SKU", "c"}, {"Quantity", 3}}), Value::map({{"Key", "skipped"}, {"Quantity", 0}}),
                        Value::map({{"Quantity", 4}})};
    // The first non-empty of Key, Id and SKU names the item, so the third row becomes "c,3". Rows
    // with quantity 0 or without a name are left out, and so is an absent sale key with its comma.
    EXPECT_EQ(NetworkManagerUtil::serializeKeyQuantitySaleKeyList(items), "a,2,x;b,1;c,3;");
    // Decoding does not restore the input exactly: every name comes back under Key, the empty
    // piece between the two semicolons is dropped, and the unreadable quantity "zz" becomes 0.
    EXPECT_EQ(NetworkManagerUtil::deserializeKeyQuantitySaleKeyList("a,2,x;b,1;;c,zz"),
              (List{Value::map({{"Key", "a"}, {"Quantity", 2}, {"SaleKey", "x"}}), Value::map({{"Key", "b"}, {"Quantity", 1}}),
                    Value::map({{"Key", "c"}, {"Quantity", 0}})}));
    // This encoder is less strict: an empty Key is written as it stands and quantity 0 is kept.
    // Only the row without any name is missing.
    EXPECT_EQ(NetworkManagerUtil::serializeKeyAndQuantityList(items), "a,2;b,1;,3;skipped,0;");
    // Quantities stay text here and a missing one is "", unlike the decoder with sale keys, which
    // gives numbers.
    EXPECT_EQ(NetworkManagerUtil::deserializeKeyAndQuantityList("a,2;b"),
              (List{Value::map({{"Key", "a"}, {"Quantity", "2"}}), Value::map({{"Key", "b"}, {"Quantity", ""}})}));
    EXPECT_EQ(NetworkManagerUtil::serializeKeyAndIncrementList({Value::map({{"Key", "a"}, {"Increment", 3}})}), "a,3;");
}

TEST(WebServiceUtil, RelativePathsAndFlatXml) {
    for (auto [path, relative] : std::vector<std::pair<std::string, bool>>{
             {"assets/a.png", true}, {"http://x/a.png", false}, {"https://x", false}, {"ftp://x/http", true}, {"httpdocs/a", false}})
        EXPECT_EQ(NetworkManagerUtil::isRelativePath(path), relative) << path;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<item key=\"a\" quantity=\"2\"><child k=\"ignored\"/></item>"));
    // Only the attributes of the node itself are taken, as texts; the child and its attribute are
    // left out.
    EXPECT_EQ(NetworkManagerUtil::xmlToObjectFlat(doc.first_child()), Value::map({{"key", "a"}, {"quantity", "2"}}));
}
