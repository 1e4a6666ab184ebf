// The whole client against the reference server: every path of the
// catalogue, every cluster operation, and every fault on a plain, a
// checked, a transaction and a batched call.
#include <gtest/gtest.h>

#include "WebServiceTestSupport.h"
#include "core/networking/NetworkCallTypes.h"
#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/calls/AbstractPlatformNetworkCall.h"
#include "core/networking/services/CommonService.h"
#include "platform/log/Log.h"
#include "support/FakePageBridge.h"
#include "zintaro-webservice/ClusterOperations.h"

using namespace core::networking;
using namespace core::networking::calls;
using namespace core::networking::services;
using platform::data::List;
using platform::data::Value;
using testsupport::WebServiceRig;
using wstest::Results;
using wstest::started;

TEST(WebServiceReference, EveryCataloguePathIsServedUnderTheTenant) {
    WebServiceRig rig;
    wstest::Reference ref;
    // The server knows the first tenant and refuses the second, so each path is tried once with
    // either key.
    for (const std::string tenant : {"zintaro-reference", "someone-else"}) {
        auto params = WebServiceRig::params(ref.server->url(), tenant);
        for (std::string_view path : NetworkCallTypes::SERVICE_PATHS) {
            Results r;
            auto call = std::make_shared<AbstractPlatformNetworkCall>(std::string(path), CallParams{}, r.callback());
            call->setServiceParams(params);
            call->execute();
            // Stops at the first path that gets no answer, as the lines below read the first
            // result.
            ASSERT_TRUE(rig.runUntil([&] { return !r.got.empty(); })) << path;
            ASSERT_TRUE(r.got[0]) << path;
            if (tenant != "zintaro-reference") {
                // 200 is the platform's own error code in the record here, not the HTTP status.
                EXPECT_EQ(r.got[0]->ErrorCode, 200) << path;  // a wrong tenant key
            } else {
                // The calls carry no parameters, so many codes are acceptable. Only 1003, a
                // refused HTTP status, and 1000, an answer without an envelope, would mean that
                // the path itself is not served.
                EXPECT_NE(r.got[0]->ErrorCode, 1003) << path;  // reached, not refused by the server
                EXPECT_NE(r.got[0]->ErrorCode, 1000) << path;
            }
        }
    }
    // One request for each tenant makes two. A third would mean that the client had repeated a
    // call, and fewer that one was not sent.
    for (std::string_view path : NetworkCallTypes::SERVICE_PATHS)
        EXPECT_EQ(ref.requestsOf(std::string(path)).size(), 2u) << path;
    // A method without a call class answers with its own name.
    Results echo;
    // This path is used to show that the general class can reach a method by its name alone.
    auto call = std::make_shared<AbstractPlatformNetworkCall>("Gift/Send", CallParams{}, echo.callback());
    call->setServiceParams(ref.params());
    call->execute();
    ASSERT_TRUE(rig.runUntil([&] { return !echo.got.empty(); }));
    EXPECT_EQ(echo.got[0]->Result, Value::map({{"method", "Gift/Send"}}));
}

TEST(WebServiceReference, EveryClusterOperationIsAcceptedByThePlatform) {
    WebServiceRig rig;
    wstest::Reference ref;
    auto service = started(rig, ref);
    struct Step {
        std::string op;
        List args;
        // A null here means that only the error code is checked, not that a null Result is
        // expected.
        Value expect;  // the Result, when it is worth checking
    };
    // The steps build on each other, so their order matters. Coins are 10 bought plus 5 free,
    // which gives 15. Gems start at 2 and are later set to 7, so the second inventory read differs
    // from the first. The leaderboard adds 40 and 2.5 to 42.5.
    const std::vector<Step> steps = {
        {"store.callStoreBuy", {Value("coins,10,sale;gems,2;"), Value("card"), Value(99), Value("buy"), Value("first")}, Value()},
        {"store.callStoreGetFree", {Value("coins,5;"), Value("gift"), Value("welcome")}, Value()},
        {"inventory.callUserInventoryGetAll", {Value("ann"), Value(false)},
         Value::parse(R"([{"Key":"coins","PrivatePayload":null,"Quantity":15},{"Key":"gems","PrivatePayload":null,"Quantity":2}])")},
        {"inventory.callUserInventorySaveList", {Value("gems,7;"), Value("set"), Value("fix")}, Value()},
        {"inventory.callUserInventoryGetCategory", {Value(), Value("currency")},
         Value::parse(R"([{"Key":"coins","PrivatePayload":null,"Quantity":15},{"Key":"gems","PrivatePayload":null,"Quantity":7}])")},
        {"userData.callUserSaldorDataSave", {Value("level"), Value("12"), Value(), Value(), Value("private")}, Value(true)},
        {"userData.callUserSaldorDataGetList", {Value("level,none"), Value("ann")},
         Value::parse(R"([{"Key":"level","Value":"12","Login":"ann"}])")},
        {"leaderBoard.callUniversalLeaderboardSavePoints", {Value("weekly"), Value(40.0), Value(false)}, Value(true)},
        {"leaderBoard.callUniversalLeaderboardSavePoints", {Value("weekly"), Value(2.5), Value(false)}, Value(true)},
        {"leaderBoard.callUniversalLeaderboardGetPage", {Value("weekly"), Value("week"), Value(10), Value(1), Value(0), Value(), Value()},
         Value::parse(R"([{"Login":"ann","Value":42.5,"Rank":1}])")},
        {"gameData.callGameDataGet", {Value(""), Value("version")}, Value()},  // "default" holds nothing: no result, no check
        {"gameData.callGameDataGet", {Value("levels"), Value("version")}, Value::map({{"Key", "version"}, {"Value", "7"}})},
        {"gameData.callGameDataGetList", {Value("levels"), Value("version,count")},
         Value::parse(R"([{"Key":"version","Value":"7"},{"Key":"count","Value":"25"}])")},
        {"store.callPurchasableUnitGetNetworkCall", {Value("coins10")}, Value::map({{"Key", "coins10"}})},
        {"store.callPurchasableUnitGetList", {Value::list({Value("a"), Value("b")})}, Value::parse(R"([{"Key":"a"},{"Key":"b"}])")},
        {"store.callPurchasableUnitGetListByCategoryKey", {Value("coins"), Value(true), Value("all")}, Value()},
    };
    for (const Step& step : steps) {
        // Steps that only read run a second time in a batch and must give the same Result as the
        // direct call.
        for (bool batch : {false, true}) {
            // Any operation with "Save" in its name is left out of the batch round, and the two
            // store operations are named since theirs lack the word. Buying twice would give 25
            // coins instead of 15 and break the later reads.
            if (batch && (step.op == "store.callStoreBuy" || step.op == "store.callStoreGetFree" ||
                          step.op == "inventory.callUserInventorySaveList" || step.op.find("SavePoints") != std::string::npos ||
                          step.op.find("Save") != std::string::npos))
                continue;  // state changes once
            Results r;
            webservice::clusterOperations().at(step.op)(*service, batch, step.args, r.callback());
            // The batch is sent before the wait begins, so the wait does not depend on further
            // calls filling it.
            if (batch) service->flushBatch();
            ASSERT_TRUE(rig.runUntil([&] { return !r.got.empty(); })) << step.op;
            ASSERT_TRUE(r.got[0]) << step.op;
            EXPECT_EQ(r.got[0]->ErrorCode, 0) << step.op << " " << r.got[0]->ErrorMessage.value_or("");
            // The comparison is on the whole Result, so an extra field or a different order of the
            // list fails as well.
            if (!step.expect.isNull()) EXPECT_EQ(r.got[0]->Result, step.expect) << step.op;
        }
    }
    // The page purchase gets its transaction id and then ends without a page.
    Results purchase;
    // Only the key is given, so type and comment are empty in the settings checked below.
    webservice::clusterOperations().at("store.callPurchaseItem")(*service, false, {Value("coins10")}, purchase.callback());
    ASSERT_TRUE(rig.runUntil([&] { return !purchase.got.empty(); }));
    EXPECT_EQ(purchase.got[0], nullptr);
    // The store operations above ask for transaction ids too, so the purchase's request is the
    // last one in the list.
    const auto ids = ref.requestsOf("Security/TransactionUniqIdCreate");
    EXPECT_EQ(ids.back()["params"]["settings"], Value("TransactionType,;TransactionComment,;"));
    // Ends the service while the server and the rig it works with still exist, as they are
    // declared before it.
    service->destroy();
}

TEST(WebServiceReference, EveryFaultEndsWithACodeAndEachAcceptedTransactionAppliesOnce) {
    struct Kind {
        // faultMethod is the request that goes wrong, which need not be the call that is sent.
        // "transaction id" buys through the store but breaks the request for the id before it.
        std::string name, faultMethod;
        // Round 0 and 1 send different calls, so the cache answers neither.
        std::function<void(CommonService&, CallBack, int round)> send;
        // Tells the loop to flush the batch, since send only queues such a call.
        bool batched;
    };
    // The two batched kinds send the same call. One breaks the batch request as a whole, the other
    // only the GameData/Get entry inside it.
    const std::vector<Kind> kinds = {
        {"plain", "PurchasableUnit/Get", [](CommonService& s, CallBack cb, int n) { s.store().callPurchasableUnitGetNetworkCall(false, "u" + std::to_string(n), cb); },
         false},
        {"checked", "GameData/Get", [](CommonService& s, CallBack cb, int n) { s.gameData().callGameDataGet(false, "levels", n ? "count" : "version", cb); },
         false},
        {"transaction", "Store/Buy",
         [](CommonService& s, CallBack cb, int) { s.store().callStoreBuy(false, "coins,1;", "card", 1, "buy", "", std::nullopt, cb); }, false},
        {"transaction id", "Security/TransactionUniqIdCreate",
         [](CommonService& s, CallBack cb, int) { s.store().callStoreBuy(false, "coins,1;", "card", 1, "buy", "", std::nullopt, cb); }, false},
        {"batched", "Misc/BatchExecute", [](CommonService& s, CallBack cb, int n) { s.gameData().callGameDataGet(true, "levels", n ? "count" : "version", cb); },
         true},
        {"batched checked", "GameData/Get",
         [](CommonService& s, CallBack cb, int n) { s.gameData().callGameDataGet(true, "levels", n ? "count" : "version", cb); }, true},
    };
    struct Fault {
        std::string fault;
        int code;
        // A fault is skipped for kinds that are not listed. A bad signature, for example, means
        // nothing to a call that checks none.
        std::vector<std::string> kinds;  // where the fault means something
    };
    // "batched checked" is left out because its method travels inside Misc/BatchExecute and has no
    // HTTP exchange of its own that could be cut or delayed.
    const std::vector<std::string> transport = {"plain", "checked", "transaction", "transaction id", "batched"};
    // The codes match those of the transport tests: 1003 for a refused status, 1004 for a broken
    // connection, 1000 for an answer without a usable envelope, 1001 for a timeout after sending
    // and 501 for a failed signature check.
    const std::vector<Fault> faults = {
        {"status500", 1003, transport},
        {"cut", 1004, transport},
        {"empty", 1000, transport},
        {"notjson", 1000, transport},
        {"noenvelope", 1000, transport},
        {"hang", 1001, transport},  // timed out after it was sent: outcome unknown
        {"slow", 1001, transport},
        {"code", 100, {"plain", "checked", "transaction", "transaction id", "batched", "batched checked"}},
        {"badsign", 501, {"checked", "batched checked"}},
        {"nosign", 501, {"checked", "batched checked"}},
        {"ts0", 501, {"checked", "batched checked", "batched"}},
        {"duplicate", 352, {"transaction id"}},
    };
    WebServiceRig rig;
    int bought = 0;
    for (const Fault& f : faults) {
        for (const Kind& k : kinds) {
            if (std::find(f.kinds.begin(), f.kinds.end(), k.name) == f.kinds.end()) continue;
            const std::string label = f.fault + " on a " + k.name + " call";
            // The first request of the method succeeds (a good answer to repeat), the second is faulted.
            wstest::Reference ref({{k.faultMethod, 2, f.fault, 800, 100}});
            auto params = ref.params();
            // A short limit lets "hang" and "slow" end as timeouts without a long wait. It has to
            // be set before the service is started with these parameters.
            params->setData(ServiceParams::REQUEST_TIMEOUT_MS, "300");
            auto service = started(rig, ref, params);
            // Every pair of fault and kind has its own server with its own inventory, so the count
            // starts again.
            bought = 0;
            // Round 0 shows that the call works on this server, so the code in round 1 can be put
            // down to the fault alone.
            for (int round = 0; round < 2; ++round) {
                Results r;
                // A new capture for each round, so the search below finds only lines written
                // during the faulted one.
                platform::log::Capture log;
                k.send(*service, r.callback(), round);
                if (k.batched) service->flushBatch();
                ASSERT_TRUE(rig.runUntil([&] { return !r.got.empty(); })) << label;
                ASSERT_TRUE(r.got[0]) << label;
                if (round == 0) {
                    EXPECT_EQ(r.got[0]->ErrorCode, 0) << label;
                    // rfind with position 0 tests for a prefix. It holds for "transaction" and
                    // "transaction id", and the bool then adds 1 to the count.
                    bought += k.name.rfind("transaction", 0) == 0;
                    continue;
                }
                // A purchase whose id call timed out was never sent itself.
                const int code = k.name == "transaction id" && f.code == 1001 ? 1004 : f.code;
                // For "transaction id" a timeout is therefore expected as 1004, while for
                // "transaction" the same fault stays 1001, because there the purchase itself went
                // out.
                EXPECT_EQ(r.got[0]->ErrorCode, code) << label << ": " << r.got[0]->ErrorMessage.value_or("");
                // One log line has to hold both the text and the code. Two lines with one of them
                // each are not enough to identify the failure.
                bool named = false;
                for (const auto& e : log.entries()) named = named || (e.text.find("Network Call Error") != std::string::npos &&
                                                                      e.text.find(std::to_string(code)) != std::string::npos);
                EXPECT_TRUE(named) << label << ": no log line names the failed call";
                if (k.name == "transaction id") {
                    // Round 0 has already sent one purchase, so a count of 1 means that round 1
                    // sent none and a count of 2 that it did.
                    const auto buys = ref.requestsOf("Store/Buy");
                    if (f.fault == "duplicate") {
                        // An id already used: sent, refused, nothing applied.
                        ASSERT_EQ(buys.size(), 2u) << label;
                        EXPECT_FALSE(buys[1]["applied"].isTrue()) << label;
                    } else {
                        EXPECT_EQ(buys.size(), 1u) << label << ": sent without a transaction id";
                    }
                }
            }
            // bought is 1 here, as only round 0 adds to it. If the client repeated a faulted
            // purchase by itself, the server would hold 2 coins.
            if (k.name.rfind("transaction", 0) == 0) {
                // The inventory is read from the server's own state and not through the client, so
                // the result does not depend on the calls under test.
                const auto inventory = ref.server->platform().inventoryOf("ann");
                EXPECT_EQ(inventory.count("coins") ? inventory.at("coins") : 0, bought) << label;
            }
            // The service goes first, so it has ended before its server is stopped.
            service->destroy();
            ref.server->stop();  // ends the hanging request
        }
    }
}

TEST(WebServiceReference, APagePurchaseGoesToThePageWithItsTransactionId) {
    WebServiceRig rig;
    wstest::Reference ref;
    testsupport::FakePageBridge page;
    auto params = ref.params();
    params->setData(ServiceParams::PRODUCT_PAGE_URL, "https://shop.example/p");
    // Both entries end up in the page call: the address as the start of its first argument, the
    // host id as its last one.
    params->setData(ServiceParams::HOST_ID, "player");
    auto service = started(rig, ref, params);
    std::vector<std::string> losses;
    // The listener is on the service and not on the call, so this also shows that an event raised
    // by the page call is passed on. It writes to a local vector, which lives until after destroy.
    service->addEventListener(NetworkManagerEvent::CONNECTION_LOST, [&](platform::events::Event& e) { losses.push_back(e.data().dump()); });
    struct Case {
        Value answer;
        int code;
        std::string message;
    };
    // The first answer has no error_message and gets "OK" for code 0. The second keeps its own
    // text.
    for (const Case& c : std::vector<Case>{{Value::map({{"error_code", 0}, {"order", "o-1"}}), 0, "OK"},
                                           {Value::map({{"error_code", 101}, {"error_message", "who?"}}), 101, "who?"}}) {
        // Defined anew in each round with that round's answer, copied into the function. It
        // answers before it returns, so the purchase must be ready to receive the callback before
        // it calls the page.
        page.definePageFunction("qovFB.payments.purchaseItem", [&page, answer = c.answer](const List&) {
            page.callPlayer("purchaseItemCallback", {answer});
            return Value();
        });
        Results r;
        service->store().callPurchaseItem("pack 1", "spring", r.callback(), 2, "buy", "page");
        ASSERT_TRUE(rig.runUntil([&] { return !r.got.empty(); }));
        ASSERT_TRUE(r.got[0]);
        EXPECT_EQ(r.got[0]->ErrorCode, c.code);
        EXPECT_EQ(r.got[0]->ErrorMessage, c.message);
        // The Result is the page's whole answer, error fields included, with the purchased key
        // added to it.
        Value expected = c.answer;
        expected["key"] = Value("pack 1");
        EXPECT_EQ(r.got[0]->Result, expected);
    }
    const auto& call = page.calls().back();
    ASSERT_EQ(call.function, "qovFB.payments.purchaseItem");
    // The function name is recorded apart from its arguments, so seven remain of the eight entries
    // in paramList, and the transaction id moves from index 5 to index 4.
    ASSERT_EQ(call.args.size(), 7u);
    // With a second argument given, SaleKey is added after Key.
    EXPECT_EQ(call.args[0], Value("https://shop.example/p?Key=pack%201&SaleKey=spring"));
    EXPECT_EQ(call.args[1], Value(2));
    EXPECT_TRUE(call.args[4].isInt() && call.args[4].asInt() >= 1000);  // the transaction id from the platform
    EXPECT_EQ(call.args[6], Value("player"));
    // The type "buy" and the comment "page" come from the last two arguments of the purchase and
    // are sent when the id is requested, not to the page.
    EXPECT_EQ(ref.requestsOf("Security/TransactionUniqIdCreate").back()["params"]["settings"],
              Value("TransactionType,buy;TransactionComment,page;"));
    EXPECT_EQ(losses.size(), 1u);  // the page's 101
    service->destroy();
}
