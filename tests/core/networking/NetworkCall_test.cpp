// The call base without any transport: parameters, cache key, completion.
#include "core/networking/calls/AbstractNetworkCall.h"

#include <gtest/gtest.h>

#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

using namespace core::networking;
using namespace core::networking::calls;
using platform::data::List;
using platform::data::Value;

// Parameters are kept twice: as a list of pairs that may repeat a name, which gives the order of
// paramList, and as a map by name, which answers getParamValue.
TEST(WebServiceCall, ParametersKeepTheirOrderAndNullRemovesTheFirstPair) {
    auto call = std::make_shared<AbstractNetworkCall>("User/Inventory/GetAll",
                                                      CallParams{{"a", 1}, {"b", "x"}, {"a", 2}});
    EXPECT_EQ(call->getParamValue("a"), Value(2));  // the later value stands in the map
    EXPECT_EQ(call->paramList(), (List{Value("User/Inventory/GetAll"), Value(1), Value("x"), Value(2)}));
    // Setting an existing name replaces the value where it stands, so "y" stays ahead of the
    // second "a"; a new name such as "c" goes to the end.
    call->setParamValue("b", Value("y"));
    call->setParamValue("c", Value(true));
    // Null takes out the first "a" pair, the one holding 1, and the map entry. The pair holding 2
    // stays in the list, although getParamValue now finds nothing under that name.
    call->setParamValue("a", Value());
    EXPECT_EQ(call->paramList(), (List{Value("User/Inventory/GetAll"), Value("y"), Value(2), Value(true)}));
    EXPECT_TRUE(call->getParamValue("a").isNull());
    call->setParamValue("missing", Value());  // nothing to remove
    EXPECT_EQ(call->params().size(), 3u);
    // The batch name is the path without its slashes, while a direct call uses the path as it is.
    EXPECT_EQ(call->batchMethodName(), "UserInventoryGetAll");
    EXPECT_EQ(call->executeMethodName(), "User/Inventory/GetAll");
    EXPECT_EQ(call->requestMethod(), "POST");
    EXPECT_TRUE(call->batchable() && call->useCachedData() && call->preventDuplicateSends() && call->logEnabled());
}

TEST(WebServiceCall, TheHashIsFixedTheFirstTimeItIsAskedFor) {
    // The hash is the path and the value texts joined by commas. 40.0 and 40 both read "40", and
    // the null adds an empty text, which leaves the comma at the end.
    auto one = std::make_shared<AbstractNetworkCall>("GameData/Get", CallParams{{"k", "v"}, {"n", 40.0}, {"z", Value()}});
    auto two = std::make_shared<AbstractNetworkCall>("GameData/Get", CallParams{{"x", "v"}, {"y", 40}, {"z", Value()}});
    EXPECT_EQ(one->hash(), "GameData/Get,v,40,");
    EXPECT_EQ(one->hash(), two->hash());  // names do not take part, values do
    // The text computed first is kept, so parameters that should count in the cache key must be
    // set before anyone asks for the hash.
    one->setParamValue("k", Value("changed"));
    EXPECT_EQ(one->hash(), "GameData/Get,v,40,");
    EXPECT_NE(one->uniqueId(), two->uniqueId());
    // Ids come from one running counter. This holds only because no other call is created between
    // the two.
    EXPECT_EQ(two->uniqueId(), one->uniqueId() + 1);
}

TEST(WebServiceCall, CompletesOnceWithCallCompleteBeforeTheCallback) {
    std::vector<std::string> order;
    CallResultPtr received;
    auto call = std::make_shared<AbstractNetworkCall>("Misc/Ping", CallParams{}, makeCallBack([&](const CallResultPtr& r) {
                                                          order.push_back("callback");
                                                          received = r;
                                                      }));
    // Read before stop so that there is a value to compare with after the call has completed.
    const int64_t id = call->uniqueId();
    call->addEventListener(NetworkManagerEvent::CALL_COMPLETE, [&](platform::events::Event& e) {
        order.push_back("callComplete");
        // The event carries its ids as a list, even for a single call.
        EXPECT_EQ(e.data()["id"], Value::list({Value(id)}));
    });
    auto result = std::make_shared<entities::PlatformCallResult>();
    result->ErrorCode = 7;
    call->stop(result);
    // A second stop and a late execute must both do nothing. If either got through, order would
    // have more than two entries, and the null result would replace the one received.
    call->stop(nullptr);
    call->execute();
    EXPECT_EQ(order, (std::vector<std::string>{"callComplete", "callback"}));
    EXPECT_EQ(received, result);  // unparsed, the very object
    EXPECT_TRUE(call->completed());
    EXPECT_EQ(call->id(), "");  // destroyed: only the unique id stays
    EXPECT_EQ(call->uniqueId(), id);
}

TEST(WebServiceCall, TheBaseSendsNothingAndCompletesWithoutResult) {
    bool called = false;
    auto call = std::make_shared<AbstractNetworkCall>("Misc/Ping", CallParams{}, makeCallBack([&](const CallResultPtr& r) {
                                                          called = true;
                                                          EXPECT_EQ(r, nullptr);
                                                      }));
    // No event loop runs here, so the callback has to be called before execute returns.
    call->execute();
    EXPECT_TRUE(called);
}

TEST(WebServiceCall, AnswerFieldsForSignaturesMarkNullAndAbsent) {
    const Value result = Value::parse(R"([{"Key":"a","Value":null},{"Value":3}])");
    // Fields are laid out row by row in the order of the names asked for. A null becomes the text
    // "null", which createSignature skips; an absent field becomes "undefined", which it keeps.
    EXPECT_EQ(AbstractPlatformNetworkCall::listFields(result, {"Key", "Value"}),
              (List{Value("a"), Value("null"), Value("undefined"), Value("3")}));
    EXPECT_TRUE(AbstractPlatformNetworkCall::listFields(Value::map({{"Key", "a"}}), {"Key"}).empty());  // not a list
    // The same marks apply to a single object; only the reading of rows differs.
    EXPECT_EQ(AbstractPlatformNetworkCall::objectFields(Value::map({{"Key", "a"}}), {"Key", "Value"}),
              (List{Value("a"), Value("undefined")}));
}

// Only an absent or non-numeric ErrorCode reads as success; a number beyond
// 32 bits stays a failure and keeps its text.
TEST(WebServiceCall, AnErrorCodeOutside32BitsIsAFailureThatKeepsItsNumber) {
    struct Case {
        const char* envelope;
        int32_t code;
        const char* message;
    };
    // Numbers beyond the range are clamped to the nearest 32-bit limit and their text goes ahead
    // of the server's message. 4294967397 is 2^32 + 101, so plain truncation would turn it into
    // code 101. 101.7 simply loses its fraction, and "inf" counts as too large while "nan" counts
    // as not numeric.
    for (const Case& c : std::vector<Case>{
             {R"({"ErrorMessage":"m"})", 0, "m"},
             {R"({"ErrorCode":null})", 0, ""},
             {R"({"ErrorCode":"abc"})", 0, ""},
             {R"({"ErrorCode":"nan"})", 0, ""},
             {R"({"ErrorCode":"352","ErrorMessage":"m"})", 352, "m"},
             {R"({"ErrorCode":101.7})", 101, ""},
             {R"({"ErrorCode":2147483647})", 2147483647, ""},
             {R"({"ErrorCode":-2147483648})", -2147483647 - 1, ""},
             {R"({"ErrorCode":2147483648})", 2147483647, "ErrorCode 2147483648 does not fit in 32 bits"},
             {R"({"ErrorCode":4294967397,"ErrorMessage":"m"})", 2147483647, "ErrorCode 4294967397 does not fit in 32 bits: m"},
             {R"({"ErrorCode":1e30})", 2147483647, "ErrorCode 1e+30 does not fit in 32 bits"},
             {R"({"ErrorCode":-1e30})", -2147483647 - 1, "ErrorCode -1e+30 does not fit in 32 bits"},
             {R"({"ErrorCode":"4294967397"})", 2147483647, "ErrorCode 4294967397 does not fit in 32 bits"},
             {R"({"ErrorCode":"inf"})", 2147483647, "ErrorCode inf does not fit in 32 bits"},
         }) {
        const entities::PlatformCallResult record(Value::parse(c.envelope));
        EXPECT_EQ(record.ErrorCode, c.code) << c.envelope;
        // An absent message and an empty one are treated alike, so the table writes "" for both.
        EXPECT_EQ(record.ErrorMessage.value_or(""), c.message) << c.envelope;
    }
}

// What a transport failure tells the caller: only a time-out after the
// request went out leaves the outcome unknown.
TEST(WebServiceCall, TransportFailuresAreToldApartByWhetherTheRequestWentOut) {
    using platform::net::HttpError;
    struct Case {
        HttpError error;
        int code;
        const char* note;
    };
    // The inner braces give the kind, whether it timed out, whether the request went out, the
    // status received and the text. A time-out after sending gives 1001 with status 0 or 200
    // alike. Without a time-out the status picks the wording: 0 means lost before any answer, 200
    // means lost during it.
    for (const Case& c : std::vector<Case>{
             {{HttpError::Kind::Io, false, false, 0, "Connection refused"}, 1004, "io error: Connection refused"},
             {{HttpError::Kind::Io, true, false, 0, "t"}, 1004, "timed out before the request was sent"},
             {{HttpError::Kind::Io, true, true, 0, "t"}, 1001, "timed out after the request was sent: its outcome is unknown"},
             {{HttpError::Kind::Io, true, true, 200, "t"}, 1001, "timed out after the request was sent: its outcome is unknown"},
             {{HttpError::Kind::Io, false, true, 0, "Empty reply from server"}, 1004,
              "io error: the connection was lost before any answer (Empty reply from server)"},
             {{HttpError::Kind::Io, false, true, 200, "x"}, 1004, "io error: the connection was lost during the answer (x)"},
             {{HttpError::Kind::Security, false, false, 0, "bad certificate"}, 1002, "security error: bad certificate"},
         }) {
        // failureOf returns the code together with the note; the note is also what tells apart the
        // failures that share 1004.
        const auto [code, note] = AbstractPlatformNetworkCall::failureOf(c.error);
        EXPECT_EQ(code, c.code) << c.note;
        EXPECT_EQ(note, c.note);
    }
}
