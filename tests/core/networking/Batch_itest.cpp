// Batches against the reference server: what goes into one request, how the
// answers find their calls, and what each call gets when the batch fails.
#include <gtest/gtest.h>

#include "WebServiceTestSupport.h"
#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/calls/BatchCallNetworkCall.h"
#include "core/networking/calls/UserSaldorDataSaveNetworkCall.h"
#include "core/networking/services/CommonService.h"
#include "platform/log/Log.h"

using namespace core::networking;
using namespace core::networking::calls;
using namespace core::networking::services;
using platform::data::List;
using platform::data::Value;
using testsupport::WebServiceRig;
using wstest::Results;
using wstest::started;

namespace {

// Flushes and waits for the batch's own callback.
CallResultPtr flush(WebServiceRig& rig, IBaseNetworkService& service) {
    Results batch;
    service.flushBatch(batch.callback());
    EXPECT_TRUE(rig.runUntil([&] { return !batch.got.empty(); }));
    // EXPECT_TRUE does not return, so this line is also reached when the wait fails; null is
    // returned then instead of reading element 0 of an empty vector.
    return batch.got.empty() ? nullptr : batch.got[0];
}

}  // namespace

TEST(WebServiceBatch, CallsTravelByTheirBatchNamesWithTheirParametersInOrder) {
    WebServiceRig rig;
    rig.clock.set(1000);
    wstest::Reference ref;
    auto service = started(rig, ref);
    Results a, b, c;
    service->gameData().callGameDataGet(true, "levels", "version", a.callback());
    service->userData().callUserSaldorDataSave(true, "k", "v", std::nullopt, std::nullopt, std::nullopt, b.callback());
    // Read while the clock still stands at 1000. With a start time S the Save must carry S + 1000;
    // signing at the flush would give S + 6000.
    const std::string queuedTs = service->params()->getData(ServiceParams::START_SERVER_TIME).value();
    rig.clock.advance(5000);  // signed when queued, not when flushed
    service->inventory().callUserInventoryGetAll(true, "ann", false, c.callback());
    const CallResultPtr batch = flush(rig, *service);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->ErrorCode, 0);
    const auto requests = ref.requestsOf("Misc/BatchExecute");
    ASSERT_EQ(requests.size(), 1u);
    const Value& methods = requests[0]["params"]["methods"];
    ASSERT_EQ(methods.size(), 3u);
    EXPECT_EQ(methods.at(0)["MethodName"], Value("GameDataGet"));
    EXPECT_EQ(methods.at(1)["MethodName"], Value("UserSaldorDataSave"));
    EXPECT_EQ(methods.at(2)["MethodName"], Value("UserInventoryGetAll"));
    // Five parameters come from the call, including the three passed as nullopt, which still
    // travel by name. Authorization key and user token follow, then ts and sign, which puts ts at
    // index 7.
    std::vector<std::string> names;
    for (const Value& p : methods.at(1)["Params"].asList()) names.push_back(p["Name"].str());
    EXPECT_EQ(names, (std::vector<std::string>{"key", "value", "expirationDate", "referralUserLogin", "access", "authorizationKey",
                                               "userAuthToken", "ts", "sign"}));
    EXPECT_EQ(methods.at(1)["Params"].at(7)["Value"], Value(std::to_string(std::stoll(queuedTs) + 1000)));
    // Each callback must have run exactly once; this also makes the reads of element 0 below
    // valid.
    ASSERT_TRUE(a.got.size() == 1 && b.got.size() == 1 && c.got.size() == 1);
    EXPECT_EQ(a.got[0]->Result, Value::map({{"Key", "version"}, {"Value", "7"}}));
    EXPECT_EQ(b.got[0]->ErrorCode, 0);  // its request signature was accepted
    EXPECT_EQ(c.got[0]->ErrorCode, 0);
    EXPECT_EQ(ref.server->platform().inventoryOf("ann").size(), 0u);
    service->destroy();
}

TEST(WebServiceBatch, CallsAnsweredFromTheCacheTakeNoElement) {
    WebServiceRig rig;
    wstest::Reference ref;
    auto service = started(rig, ref);
    Results warm;
    // Sent directly, not batched, so the answer is in the cache before the next call is queued
    // with the same division and key.
    service->gameData().callGameDataGet(false, "levels", "version", warm.callback());
    ASSERT_TRUE(rig.runUntil([&] { return !warm.got.empty(); }));
    Results cached;
    service->gameData().callGameDataGet(true, "levels", "version", cached.callback());
    flush(rig, *service);
    ASSERT_EQ(cached.got.size(), 1u);
    // The pointers are compared, so the cached call must get the very result object of the first
    // one, not an equal copy.
    EXPECT_EQ(cached.got[0], warm.got[0]);
    const auto requests = ref.requestsOf("Misc/BatchExecute");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["params"]["methods"], Value(List{}));  // still sent, with an empty list
    // Mixed: the cached call takes no element, the others keep their order.
    Results x, y, z;
    // Only "version" is in the cache, so "count" and "missing" go out as two elements. The answers
    // must skip over the cached call: y was queued between x and z, yet z takes the second answer.
    service->gameData().callGameDataGet(true, "levels", "count", x.callback());
    service->gameData().callGameDataGet(true, "levels", "version", y.callback());
    service->gameData().callGameDataGet(true, "levels", "missing", z.callback());
    flush(rig, *service);
    EXPECT_EQ(x.got.at(0)->Result["Value"], Value("25"));
    EXPECT_EQ(y.got.at(0), warm.got[0]);
    // A key the server does not have is no error: the call succeeds with a null result.
    EXPECT_EQ(z.got.at(0)->ErrorCode, 0);
    EXPECT_TRUE(z.got.at(0)->Result.isNull());
    EXPECT_EQ(ref.requestsOf("Misc/BatchExecute").back()["params"]["methods"].size(), 2u);
    service->destroy();
}

TEST(WebServiceBatch, EachCallOfAFailedOrShortBatchCarriesAFailure) {
    struct Case {
        std::string fault;
        int code;  // of the calls without an answer
    };
    // "status500" gives 1003, the three unusable answers after it 1000, a cut one 1004, and "code"
    // hands its 100 to both calls. For "short" the 1000 applies to the second call alone, since
    // the first still has its answer.
    for (const Case& c : std::vector<Case>{{"status500", 1003}, {"empty", 1000}, {"notjson", 1000}, {"noenvelope", 1000},
                                           {"cut", 1004}, {"code", 100}, {"short", 1000}}) {
        WebServiceRig rig;
        wstest::Reference ref({{"Misc/BatchExecute", 1, c.fault, 0, 100}});
        auto service = started(rig, ref);
        Results first, second;
        service->gameData().callGameDataGet(true, "levels", "version", first.callback());
        service->gameData().callGameDataGet(true, "levels", "count", second.callback());
        platform::log::Capture log;
        const CallResultPtr batch = flush(rig, *service);
        // A failed ASSERT leaves the whole test, so the remaining cases do not run either; the
        // message tells which fault it was.
        ASSERT_TRUE(first.got.size() == 1 && second.got.size() == 1) << c.fault;
        if (c.fault == "short") {
            EXPECT_EQ(first.got[0]->ErrorCode, 0);
            EXPECT_EQ(second.got[0]->ErrorCode, c.code);
        } else {
            EXPECT_EQ(first.got[0]->ErrorCode, c.code) << c.fault;
            EXPECT_EQ(second.got[0]->ErrorCode, c.code) << c.fault;
            EXPECT_NE(batch->ErrorCode, 0) << c.fault;
        }
        // The warning names the path of the queued call, not Misc/BatchExecute, and carries the
        // code that call received.
        EXPECT_TRUE(log.contains("NETWORK WARNING: Network Call Error: (id) GameData/Get (errorCode) " + std::to_string(c.code)))
            << c.fault;
        service->destroy();
    }
}

// A fault given to the batch takes effect on it as one request: a signature
// fault breaks every signed answer inside, "code" and "duplicate" answer
// without running the elements, "cut" runs them without applying anything,
// "short" loses the last answer.
TEST(WebServiceBatch, EveryFaultOfABatchTakesEffectOnItsElements) {
    struct Case {
        std::string fault;
        int getCode, saveCode;
        size_t saveLines;  // the faulted batch's Save elements the server reports
        bool saveApplied;
    };
    // With the three signature faults the Get fails with 501 while the Save still passes with 0.
    // With "short" the Save is the last element, so its caller sees 1000 although the server
    // applied the value. With "cut" the server reports the Save but has not applied it.
    for (const Case& c : std::vector<Case>{{"badsign", 501, 0, 1, true},
                                           {"nosign", 501, 0, 1, true},
                                           {"ts0", 501, 0, 1, true},
                                           {"code", 100, 100, 0, false},
                                           {"duplicate", 0, 0, 0, false},
                                           {"cut", 1004, 1004, 1, false},
                                           {"short", 0, 1000, 1, true}}) {
        SCOPED_TRACE(c.fault);
        WebServiceRig rig;
        // The first batch is good (the one "duplicate" repeats), the second faulted.
        wstest::Reference ref({{"Misc/BatchExecute", 2, c.fault, 0, 100}});
        auto service = started(rig, ref);
        // Both batches append to the same Results: index 0 is the answer from the good batch,
        // index 1 the one from the faulted batch.
        Results get, save;
        service->gameData().callGameDataGet(true, "levels", "version", get.callback());
        service->userData().callUserSaldorDataSave(true, "k", "first", std::nullopt, std::nullopt, std::nullopt, save.callback());
        flush(rig, *service);
        service->gameData().callGameDataGet(true, "levels", "count", get.callback());
        service->userData().callUserSaldorDataSave(true, "k", "second", std::nullopt, std::nullopt, std::nullopt, save.callback());
        flush(rig, *service);
        ASSERT_TRUE(get.got.size() == 2 && save.got.size() == 2);
        ASSERT_TRUE(get.got[0] && get.got[1] && save.got[1]);
        EXPECT_EQ(get.got[0]->ErrorCode, 0);
        EXPECT_EQ(get.got[1]->ErrorCode, c.getCode);
        EXPECT_EQ(save.got[1]->ErrorCode, c.saveCode);
        // "duplicate": the answer of the first batch again, stale but well signed.
        if (c.fault == "duplicate") {
            // The second Get asked for "count", whose fresh value is "25". Getting "7", the value
            // of "version", shows that answers are matched to calls by position.
            EXPECT_EQ(get.got[1]->Result["Value"], Value("7"));
        }
        const auto saves = ref.requestsOf("User/SaldorData/Save");
        // The good batch contributes one Save, so "short" gives 2 entries, and "code" or
        // "duplicate" give 1.
        ASSERT_EQ(saves.size(), 1 + c.saveLines);
        // When no Save ran in the faulted batch, back() would be the entry of the first batch and
        // say nothing about the fault.
        if (c.saveLines) {
            EXPECT_EQ(saves.back()["applied"].isTrue(), c.saveApplied);
        }
        service->destroy();
    }
}

TEST(WebServiceBatch, ElementsAreCheckedAsTheirCallsAndSessionLossesReported) {
    WebServiceRig rig;
    // These faults are addressed to elements by their own paths, not to the batch: the second
    // GameData/Get is the "count" call, and the first GetList is the only one.
    wstest::Reference ref({{"GameData/Get", 2, "badsign", 0, 0}, {"GameData/GetList", 1, "nosign", 0, 0}});
    auto service = started(rig, ref);
    std::vector<std::string> losses;
    service->addEventListener(NetworkManagerEvent::CONNECTION_LOST,
                              [&](platform::events::Event& e) { losses.push_back(e.data().dump()); });
    Results good, forged, unsigned_, lost;
    service->gameData().callGameDataGet(true, "levels", "version", good.callback());
    service->gameData().callGameDataGet(true, "levels", "count", forged.callback());
    service->gameData().callGameDataGetList(true, "levels", "version,count", unsigned_.callback());
    auto stranger = WebServiceRig::params(ref.server->url(), "zintaro-reference", "reference-salt", "no-such-session");
    auto save = std::make_shared<UserSaldorDataSaveNetworkCall>("k", "v", std::nullopt, std::nullopt, std::nullopt, lost.callback());
    // The call takes its service params while being queued, so the stranger's are set after
    // batchCall, and before the flush that sends the element.
    service->batchCall(save);
    save->setServiceParams(stranger);  // queued with a session the server does not know
    flush(rig, *service);
    EXPECT_EQ(good.got.at(0)->ErrorCode, 0);
    EXPECT_EQ(forged.got.at(0)->ErrorCode, 501);
    EXPECT_EQ(unsigned_.got.at(0)->ErrorCode, 501);
    EXPECT_EQ(lost.got.at(0)->ErrorCode, 101);
    // There is one event, for the lost session: the two 501 signature failures raise none, and the
    // event names the batch request, not the Save inside it.
    EXPECT_EQ(losses, (std::vector<std::string>{R"({"call":"Misc/BatchExecute"})"}));
    service->destroy();
}

TEST(WebServiceBatch, ATransactionCallIsExecutedByItself) {
    WebServiceRig rig;
    wstest::Reference ref;
    auto service = started(rig, ref);
    platform::log::Capture log;
    Results bought;
    service->store().callStoreBuy(true, "coins,10;", "card", 99, "buy", "queued");
    service->store().callStoreBuy(true, "gems,2;", "card", 50, "buy", "queued", std::nullopt, bought.callback());
    EXPECT_FALSE(service->ifBatchHasCalls());
    EXPECT_TRUE(log.contains("NETWORK WARNING: Network call Store/Buy marked as non-batchable. Executing instead."));
    ASSERT_TRUE(rig.runUntil([&] { return !bought.got.empty(); }));
    // The first purchase has no callback to wait on, so the wait is for the server's record of
    // both. A timeout is not checked here but shows in the comparisons below.
    rig.runUntil([&] { return ref.requestsOf("Store/Buy").size() == 2; });
    EXPECT_EQ(bought.got[0]->ErrorCode, 0);
    // Exact amounts also rule out a purchase applied twice: 20 coins or 4 gems would fail.
    EXPECT_EQ(ref.server->platform().inventoryOf("ann"), (std::map<std::string, int64_t>{{"coins", 10}, {"gems", 2}}));
    for (const auto& r : ref.requestsOf("Store/Buy")) {
        // Neither parameter is there after the hand-over alone, as the "buy" row of the cluster
        // tests shows, so both are added on the way out.
        EXPECT_TRUE(r["params"].has("transactionUniqId") && r["params"].has("sign")) << r.dump();
        EXPECT_TRUE(r["applied"].isTrue());
    }
    EXPECT_TRUE(ref.requestsOf("Misc/BatchExecute").empty());
    service->destroy();
}
