// Calls a hosting page carries out, with and without a page (the fake page
// stands in for one).
#include <gtest/gtest.h>

#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/calls/AbstractJavascriptNetworkCall.h"
#include "core/networking/calls/PurchaseItemNetworkCall.h"
#include "support/FakePageBridge.h"

using namespace core::networking;
using namespace core::networking::calls;
using platform::data::List;
using platform::data::Value;
using testsupport::FakePageBridge;

namespace {

// A page call of the method "GetBalance" with two parameters.
std::shared_ptr<AbstractJavascriptNetworkCall> balanceCall(std::vector<CallResultPtr>& got) {
    // The callback keeps a reference to the caller's vector, so that vector has to outlive the
    // call. Each completion adds one entry, null included, which lets the tests count completions
    // as well as read them.
    return std::make_shared<AbstractJavascriptNetworkCall>(
        "GetBalance", CallParams{{"user", "ann"}, {"n", 2}}, makeCallBack([&got](const CallResultPtr& r) { got.push_back(r); }));
}

}  // namespace

TEST(WebServicePageCall, WithoutAPageItCompletesAtOnceWithNull) {
    // The first round has no page object at all, the second has one built with false. Both must
    // end in the same way.
    for (bool installed : {false, true}) {
        std::unique_ptr<FakePageBridge> page = installed ? std::make_unique<FakePageBridge>(false) : nullptr;
        std::vector<CallResultPtr> got;
        balanceCall(got)->execute();
        // No event loop is run between execute and this check, so the single null has to arrive
        // inside execute itself.
        EXPECT_EQ(got, (std::vector<CallResultPtr>{nullptr}));
        if (page) EXPECT_TRUE(page->calls().empty());
    }
}

TEST(WebServicePageCall, ThePageFunctionGetsTheValuesAndOnlyItsFirstAnswerCounts) {
    FakePageBridge page;
    std::vector<CallResultPtr> got;
    auto call = balanceCall(got);
    call->execute();
    ASSERT_EQ(page.calls().size(), 1u);
    EXPECT_EQ(page.calls()[0].function, "GetBalance");
    // Only the values travel, in the order of the parameters. The names "user" and "n" are not
    // passed to the page function.
    EXPECT_EQ(page.calls()[0].args, (List{Value("ann"), Value(2)}));
    EXPECT_TRUE(got.empty());
    page.callPlayer("GetBalanceCallback", {Value(R"({"ErrorCode":0,"Result":{"balance":5}})")});
    // Were this second answer counted, got would hold two records and the last one would carry
    // code 7.
    page.callPlayer("GetBalanceCallback", {Value(R"({"ErrorCode":7})")});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->Result, Value::map({{"balance", 5}}));
    // An answer that is not JSON text gives an empty record.
    std::vector<CallResultPtr> other;
    // A new call is needed because the first one has completed. The test drops its own pointer at
    // the end of this statement, yet the answer must still reach the call.
    balanceCall(other)->execute();
    page.callPlayer("GetBalanceCallback", {Value("not json")});
    ASSERT_EQ(other.size(), 1u);
    // Code 0 with a null Result is what unreadable text leaves behind, so here the code alone does
    // not tell it from a success.
    EXPECT_EQ(other[0]->ErrorCode, 0);
    EXPECT_TRUE(other[0]->Result.isNull());
}

TEST(WebServicePageCall, APagePurchaseWrapsThePagesAnswer) {
    FakePageBridge page;
    std::vector<CallResultPtr> got;
    std::vector<std::string> events;
    auto call = std::make_shared<PurchaseItemNetworkCall>("pack 1", "", makeCallBack([&](const CallResultPtr& r) { got.push_back(r); }),
                                                          3);
    call->addEventListener(NetworkManagerEvent::CONNECTION_LOST, [&](platform::events::Event& e) { events.push_back(e.data().dump()); });
    auto params = std::make_shared<ServiceParams>();
    params->setData(ServiceParams::PRODUCT_PAGE_URL, "https://shop.example/p");
    params->setData(ServiceParams::HOST_ID, "player");
    // The product address is built from these parameters, so they are set before "product" is
    // read. The empty second constructor argument leaves SaleKey out, and the space in "pack 1"
    // becomes %20.
    call->setServiceParams(params);
    EXPECT_EQ(call->getParamValue("product"), Value("https://shop.example/p?Key=pack%201"));
    EXPECT_FALSE(call->logEnabled());
    // Type and comment were not given, yet both names stay in the text with empty values.
    EXPECT_EQ(call->settingsText(), "TransactionType,;TransactionComment,;");
    // The page call itself, as it goes out once the transaction id (here 77) is known.
    call->setParamValue("requestId", Value(77));
    call->setParamValue("pricepointId", Value(""));
    call->setParamValue("callbackReceiver", Value("player"));
    // The function name comes first, followed by its seven arguments. The 3 is the last
    // constructor argument, and the id 77 stands at index 5.
    EXPECT_EQ(call->paramList(), (List{Value("qovFB.payments.purchaseItem"), Value("https://shop.example/p?Key=pack%201"), Value(3),
                                       Value(1), Value(1), Value(77), Value(""), Value("player")}));
}
