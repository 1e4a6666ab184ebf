// The call base without any transport: parameters, cache key, completion.
#include "core/networking/calls/AbstractNetworkCall.h"

#include <gtest/gtest.h>

#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

using namespace core::networking;
using namespace core::networking::calls;
using platform::data::List;
using platform::data::Value;

TEST(WebServiceCall, ParametersKeepTheirOrderAndNullRemovesTheFirstPair) {
    auto call = std::make_shared<AbstractNetworkCall>("User/Inventory/GetAll",
                                                      CallParams{{"a", 1}, {"b", "x"}, {"a", 2}});
    EXPECT_EQ(call->getParamValue("a"), Value(2));  // the later value stands in the map
    EXPECT_EQ(call->paramList(), (List{Value("User/Inventory/GetAll"), Value(1), Value("x"), Value(2)}));
    call->setParamValue("b", Value("y"));
    call->setParamValue("c", Value(true));
    call->setParamValue("a", Value());
    EXPECT_EQ(call->paramList(), (List{Value("User/Inventory/GetAll"), Value("y"), Value(2), Value(true)}));
    EXPECT_TRUE(call->getParamValue("a").isNull());
    call->setParamValue("missing", Value());  // nothing to remove
    EXPECT_EQ(call->params().size(), 3u);
    EXPECT_EQ(call->batchMethodName(), "UserInventoryGetAll");
    EXPECT_EQ(call->executeMethodName(), "User/Inventory/GetAll");
    EXPECT_EQ(call->requestMethod(), "POST");
    EXPECT_TRUE(call->batchable() && call->useCachedData() && call->preventDuplicateSends() && call->logEnabled());
}

TEST(WebServiceCall, TheHashIsFixedTheFirstTimeItIsAskedFor) {
    auto one = std::make_shared<AbstractNetworkCall>("GameData/Get", CallParams{{"k", "v"}, {"n", 40.0}, {"z", Value()}});
    auto two = std::make_shared<AbstractNetworkCall>("GameData/Get", CallParams{{"x", "v"}, {"y", 40}, {"z", Value()}});
    EXPECT_EQ(one->hash(), "GameData/Get,v,40,");
    EXPECT_EQ(one->hash(), two->hash());  // names do not take part, values do
    one->setParamValue("k", Value("changed"));
    EXPECT_EQ(one->hash(), "GameData/Get,v,40,");
    EXPECT_NE(one->uniqueId(), two->uniqueId());
    EXPECT_EQ(two->uniqueId(), one->uniqueId() + 1);
}

TEST(WebServiceCall, CompletesOnceWithCallCompleteBeforeTheCallback) {
    std::vector<std::string> order;
    CallResultPtr received;
    auto call = std::make_shared<AbstractNetworkCall>("Misc/Ping", CallParams{}, makeCallBack([&](const CallResultPtr& r) {
                                                          order.push_back("callback");
                                                          received = r;
                                                      }));
    const int64_t id = call->uniqueId();
    call->addEventListener(NetworkManagerEvent::CALL_COMPLETE, [&](platform::events::Event& e) {
        order.push_back("callComplete");
        EXPECT_EQ(e.data()["id"], Value::list({Value(id)}));
    });
    auto result = std::make_shared<entities::PlatformCallResult>();
    result->ErrorCode = 7;
    call->stop(result);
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
    call->execute();
    EXPECT_TRUE(called);
}

TEST(WebServiceCall, AnswerFieldsForSignaturesMarkNullAndAbsent) {
    const Value result = Value::parse(R"([{"Key":"a","Value":null},{"Value":3}])");
    EXPECT_EQ(AbstractPlatformNetworkCall::listFields(result, {"Key", "Value"}),
              (List{Value("a"), Value("null"), Value("undefined"), Value("3")}));
    EXPECT_TRUE(AbstractPlatformNetworkCall::listFields(Value::map({{"Key", "a"}}), {"Key"}).empty());  // not a list
    EXPECT_EQ(AbstractPlatformNetworkCall::objectFields(Value::map({{"Key", "a"}}), {"Key", "Value"}),
              (List{Value("a"), Value("undefined")}));
}
