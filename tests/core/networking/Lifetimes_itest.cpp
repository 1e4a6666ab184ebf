// Callbacks and listeners that send calls, detach themselves or destroy the
// service that called them (the sanitize build watches these).
#include <gtest/gtest.h>

#include "WebServiceTestSupport.h"
#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/NetworkServiceCreator.h"
#include "core/networking/services/CommonService.h"

using namespace core::networking;
using namespace core::networking::calls;
using namespace core::networking::services;
using testsupport::WebServiceRig;

namespace {

// Fetches the platform service from the creator and brings it up through wstest::start before
// handing it out. The caller gets a plain pointer it does not own: it is good only until the
// creator removes the service or is destroyed.
ICommonService* started(WebServiceRig& rig, wstest::Reference& ref, NetworkServiceCreator& creator) {
    auto* service = creator.getCommonService("platform");
    wstest::start(rig, *service, ref.params());
    return service;
}

}  // namespace

TEST(WebServiceLifetime, CallbacksSendCallsAndDetachThemselves) {
    WebServiceRig rig;
    wstest::Reference ref;
    NetworkServiceCreator creator;
    auto* service = started(rig, ref, creator);
    int chained = 0, detachedCalls = 0;
    // Declared before it is assigned because the lambda captures the variable by reference and
    // must pass this same callback object to removeCallBack while it is running.
    CallBack detaching;
    detaching = makeCallBack([&](const CallResultPtr&) {
        ++detachedCalls;
        service->removeCallBack(detaching);
    });
    // Runs for n = 0 to 6, seven calls with distinct keys. Odd n go into the batch, even n go out
    // directly. The inner lambda takes n by value, since the frame of the outer one is gone when
    // the answer comes.
    std::function<void(int)> chain = [&](int n) {
        service->gameData().callGameDataGet(n % 2 == 1, "levels", "k" + std::to_string(n), makeCallBack([&, n](const CallResultPtr& r) {
            EXPECT_TRUE(r);
            ++chained;
            if (n < 6) chain(n + 1);
            // Flushing comes after the next call was queued: the answer to n = 0 queues the
            // batched call 1, and this flush sends it from inside a callback. For n = 6 nothing
            // new was added.
            if (n % 2 == 0) service->flushBatch();
        }));
    };
    chain(0);
    service->gameData().callGameDataGet(false, "levels", "version", detaching);
    service->gameData().callGameDataGet(false, "levels", "version", detaching);  // answered from the cache, if it is there
    service->flushBatch();
    // Seven chained answers are exact, but the detaching callback has only a lower bound: it
    // serves two calls and removes itself at the first answer, so the test leaves open whether the
    // second still reaches it.
    ASSERT_TRUE(rig.runUntil([&] { return chained == 7 && detachedCalls >= 1; }));
    rig.settle(50);
    // Destroyed by hand while the captured locals are still alive; at the end of the scope they
    // would go before the creator, because locals are destroyed in reverse order.
    creator.destroy();
}

TEST(WebServiceLifetime, ACallbackMayDestroyTheServiceThatCallsIt) {
    struct Case {
        std::string name;
        std::function<void(ICommonService&, CallBack)> send;
    };
    // Each row reaches the callback by another route through the service, and each gets a new rig,
    // reference and creator, so that no cached answer or queued call carries over.
    for (const Case& c : std::vector<Case>{
             {"on an answer", [](ICommonService& s, CallBack cb) { s.gameData().callGameDataGet(false, "levels", "version", cb); }},
             {"from the cache",
              [](ICommonService& s, CallBack cb) {
                  s.gameData().callGameDataGet(false, "levels", "count", nullptr);
                  s.gameData().callGameDataGet(false, "levels", "count", cb);
              }},
             {"in a batch",
              [](ICommonService& s, CallBack cb) {
                  // One callback hangs on both batched calls and on the flush itself, so the
                  // service disappears at the first invocation while other uses of the callback
                  // are still outstanding.
                  s.gameData().callGameDataGet(true, "levels", "version", cb);
                  s.gameData().callGameDataGet(true, "levels", "count", cb);
                  s.flushBatch(cb);
              }},
             {"as the flush callback",
              [](ICommonService& s, CallBack cb) {
                  s.gameData().callGameDataGet(true, "levels", "version", nullptr);
                  s.flushBatch(cb);
              }},
             {"on a transaction", [](ICommonService& s, CallBack cb) { s.store().callStoreBuy(false, "coins,1;", "c", 1, "t", "", std::nullopt, cb); }},
         }) {
        WebServiceRig rig;
        wstest::Reference ref;
        NetworkServiceCreator creator;
        auto* service = started(rig, ref, creator);
        int calls = 0;
        bool gone = false;
        auto cb = makeCallBack([&](const CallResultPtr&) {
            ++calls;
            // The callback can run more than once, but the service is removed once. The flag is
            // set before the removal, so a call arriving during the removal does not start a
            // second one.
            if (!gone) {
                gone = true;
                creator.removeCommonService("platform");
            }
        });
        // Fills the cache beforehand. Seeing one request proves only that it reached the
        // reference, so the extra settling gives its answer time to come back before the calls
        // under test are made.
        if (c.name == "from the cache") {
            service->gameData().callGameDataGet(false, "levels", "count", makeCallBack([](const CallResultPtr&) {}));
            ASSERT_TRUE(rig.runUntil([&] { return ref.requestsOf("GameData/Get").size() == 1; }));
            rig.settle(50);
        }
        c.send(*service, cb);
        ASSERT_TRUE(rig.runUntil([&] { return gone; })) << c.name;
        // Keeps the loop turning after the service has gone, so that late answers and timers get
        // the chance to touch it.
        rig.settle(100);
        EXPECT_GE(calls, 1) << c.name;
        creator.destroy();
    }
}

TEST(WebServiceLifetime, ListenersMayDestroyTheServiceOnItsEvents) {
    for (auto type : {NetworkManagerEvent::NETWORK_MANAGER_INITIATED, NetworkManagerEvent::CONNECTION_LOST}) {
        WebServiceRig rig;
        wstest::Reference ref({{"GameData/Get", 1, "code", 0, 101}});
        NetworkServiceCreator creator;
        auto* service = creator.getCommonService("platform");
        bool gone = false;
        // The listener has to be in place before initialize, otherwise the initiated event could
        // pass unheard; that is why this test does not use started().
        service->addEventListener(type, [&](platform::events::Event&) {
            if (gone) return;
            gone = true;
            creator.destroy();
        });
        service->initialize(true, 0, ref.params());
        // In the initiated case the service may already be destroyed here, so only the other case
        // touches the pointer. That case waits for an active watchdog and then sends a call.
        if (type == NetworkManagerEvent::CONNECTION_LOST) {
            ASSERT_TRUE(rig.runUntil([] { return BaseNetworkService::watchdog() && BaseNetworkService::watchdog()->active(); }));
            service->gameData().callGameDataGet(false, "levels", "version", makeCallBack([](const CallResultPtr&) {}));
        }
        ASSERT_TRUE(rig.runUntil([&] { return gone; })) << type;
        rig.settle(50);
    }
}
