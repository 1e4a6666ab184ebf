/*
 * Checks how a finished purchase is verified over HTTP, against a loopback server whose reply
 * depends on the path. The first test aims a single request at that server and reads the outcome
 * event and the result it carries; the other two go through IapRig, where a native purchase event
 * makes the manager post by itself. The handlers run on server threads while outcomes come back
 * through the loop queue, so a test has to keep turning the loop until something arrives. What the
 * server received is kept in vectors behind a lock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "core/iap/events/IAPEvent.h"
#include "core/iap/verification/VerificationRequest.h"
#include "core/networking/ServiceParams.h"
#include "platform/log/Log.h"
#include "platform/native/Billing.h"
#include "platform/runtime/LoopQueue.h"
#include "support/IapRig.h"
#include "support/LoopbackHttpServer.h"

using core::iap::events::IAPEvent;
using core::iap::verification::TransactionInfo;
using core::iap::verification::TransactionVerificationResult;
using core::iap::verification::VerificationRequest;
using platform::data::Value;
using testsupport::IapRig;
using testsupport::LoopbackHttpServer;

namespace {

// A verification service on loopback: each path answers as its name says, and
// every POST body that arrives is kept.
struct Service {
    // Guards the two vectors below, which the server's threads fill while the test's thread reads
    // the count.
    std::mutex lock;
    std::vector<std::string> bodies;
    std::vector<std::string> contentTypes;
    // Lets the /hang handler give up early. It is atomic because the test's thread sets it while a
    // server thread polls it.
    std::atomic<bool> release{false};
    // Declared last so that it is destroyed first, while the lock and the vectors its handlers use
    // still exist. The handlers capture this, so a Service must stay where it was built.
    LoopbackHttpServer server{[this](httplib::Server& s) {
        // Builds a handler for one fixed reply. Body and status are captured by value because the
        // handler outlives this setup lambda.
        auto answer = [this](std::string body, int status = 200) {
            return [this, body, status](const httplib::Request& req, httplib::Response& res) {
                {
                    // The body is stored before the reply is filled in, so a client that has its
                    // answer can count on its post being recorded.
                    std::lock_guard<std::mutex> g(lock);
                    bodies.push_back(req.body);
                    contentTypes.push_back(req.get_header_value("Content-Type"));
                }
                res.status = status;
                res.set_content(body, "application/json");
            };
        };
        s.Post("/code-0", answer(R"({"status_code":0,"result":{"inventory_updated":true}})"));
        s.Post("/code-0-text", answer(R"({"status_code":"0","result":{"inventory_updated":1}})"));
        s.Post("/code-empty", answer(R"({"status_code":"","result":{"inventory_updated":true}})"));
        s.Post("/code-false", answer(R"({"status_code":false,"result":{}})"));
        s.Post("/code-3", answer(R"({"status_code":3,"result":{"inventory_updated":true}})"));
        s.Post("/code-missing", answer(R"({"result":{"inventory_updated":true}})"));
        s.Post("/no-inventory", answer(R"({"status_code":0,"result":{}})"));
        s.Post("/no-result", answer(R"({"status_code":0})"));
        s.Post("/not-json", answer("<html>hello</html>"));
        s.Post("/error-500", answer(R"({"status_code":0,"result":{"inventory_updated":true}})", 500));
        // The target would report success to a repeated post, yet the table expects a failure, so
        // a redirect must not end as a verified purchase.
        s.Post("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/code-0"); });
        s.Post("/hang", [this](const httplib::Request&, httplib::Response& res) {
            // Waits up to 300 times 10 ms, about 3 s, which is well past the request's timeout of
            // 500 ms.
            for (int i = 0; i < 300 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("{}", "application/json");
        });
    }};
    // Runs before the members are destroyed, so a handler still waiting in /hang returns soon
    // instead of holding up the server's shutdown.
    ~Service() { release = true; }
    size_t posts() {
        std::lock_guard<std::mutex> g(lock);
        return bodies.size();
    }
};

// Gives the request a filled-in transaction. The two token texts are distinctive on purpose of the
// log checks, which search the captured log for them.
std::shared_ptr<TransactionInfo> info() {
    auto i = std::make_shared<TransactionInfo>();
    i->saldorKey = "tenant";
    i->userPlatformAuthToken = "user-token";
    i->currencyKey = "USD";
    i->price = "1";
    i->transactionType = "";
    i->transactionComment = "";
    i->iapId = "zintaro_coinpack_01";
    i->purchaseToken = "purchase-token";
    i->appPackageName = "com.qovarra.zintaro";
    return i;
}

// Turns the loop until done holds or 10 s of real time have passed. The pause leaves the network
// threads time to work.
template <class Done>
bool turnUntil(platform::runtime::LoopQueue& loop, Done done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        loop.runTurn();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more, so an outcome delivered by the last turn before the limit still counts.
    return done();
}

}  // namespace

// Tells three outcomes apart: success for a zero code, unsuccess for another or missing code, and
// failed when there is no usable answer.
TEST(PurchaseVerification, TheAnswerDecidesTheOutcome) {
    struct Case {
        std::string url;  // a path of the service, or a whole URL
        const char* type;
        bool success;
        bool inventoryUpdated;
    };
    Service service;
    const char* S = "event.iap.puVerificationSuccess";
    const char* U = "event.iap.puVerificationUnsuccess";
    const char* F = "event.iap.puVerificationFailed";
    // The code must be 0 or "0" to succeed; an empty text and false do not pass as zero. The
    // inventory flag is read on its own: /code-3 is refused and still reports it as true, and
    // /code-0-text shows that 1 counts as true.
    const std::vector<Case> cases = {
        {"/code-0", S, true, true},
        {"/code-0-text", S, true, true},
        {"/code-empty", U, false, true},
        {"/code-false", U, false, false},
        {"/code-3", U, false, true},
        {"/code-missing", U, false, true},
        {"/no-inventory", S, true, false},
        {"/no-result", F, false, false},
        {"/not-json", F, false, false},
        {"/error-500", F, false, false},
        {"/moved", F, false, false},
        {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/down", F, false, false},
        {"/hang", F, false, false},
        {"ftp://127.0.0.1/cannot-start", F, false, false},
    };
    for (const auto& c : cases) {
        // A new loop and client for each case keep a late callback of one case out of the next
        // one's list. The loop comes first because the client refers to it and must be destroyed
        // before it.
        platform::runtime::LoopQueue loop;
        platform::net::HttpClient http(loop);
        // Entries that start with a slash are paths on the test server; the others are complete
        // URLs, such as the closed port and the ftp scheme.
        const std::string url = c.url[0] == '/' ? service.server.url(c.url) : c.url;
        VerificationRequest request(url, info(), http);
        // Short enough that /hang runs into the timeout long before its handler answers.
        request.setTimeoutMs(500);
        std::vector<std::string> outcomes;
        // Starts at a value no case expects, so the later check for 0 proves that the event
        // carried a mode.
        int mode = -1;
        // Listens for all three outcomes, so that a wrong or an additional one lands in the list
        // as well.
        for (auto t : {IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_SUCCESS, IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_UNSUCCESS,
                       IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_FAILED})
            request.addEventListener(t, [&](platform::events::Event& e) {
                outcomes.push_back(e.type());
                mode = static_cast<IAPEvent&>(e).mode();
                // The event must carry the request's own result object, hence the comparison of
                // addresses.
                EXPECT_EQ(e.data().as<TransactionVerificationResult>(), request.result().get());
            });
        platform::log::Capture log;
        request.execute();
        ASSERT_TRUE(turnUntil(loop, [&] { return !outcomes.empty(); })) << c.url << ": no outcome";
        // One more turn gives a second outcome the chance to show up; the comparison with a list
        // of one would then fail.
        loop.runTurn();
        EXPECT_EQ(outcomes, std::vector<std::string>{c.type}) << c.url;
        EXPECT_EQ(mode, 0) << c.url;
        EXPECT_EQ(request.result()->isVerificationSuccess, c.success) << c.url;
        EXPECT_EQ(request.result()->isInventoryUpdated, c.inventoryUpdated) << c.url;
        EXPECT_FALSE(request.result()->isPaymentAlreadyExists);
        EXPECT_FALSE(log.contains("user-token")) << "the token is never logged";
        EXPECT_FALSE(log.contains("purchase-token"));
        EXPECT_FALSE(log.contains("status_code")) << "the answer itself is not logged";
    }
}

// Follows a purchase of two items from the native event to the posted bodies and back to the
// events the game sees.
TEST(PurchaseVerification, ACompletedPurchasePostsTheNineMembersForEachItem) {
    Service service;
    IapRig r;
    // The parameters are replaced before start, so that the manager comes up with the verification
    // URL and the user token.
    r.params = std::make_shared<core::networking::ServiceParams>();
    r.params->setData(core::networking::ServiceParams::SALDOR_KEY, "tenant");
    r.params->setData(core::networking::ServiceParams::USER_AUTH_TOKEN, "user-token");
    r.params->setData(core::networking::ServiceParams::VERIFICATION_SERVICE, service.server.url("/code-0"));
    r.start();
    r.rig.settle();
    EXPECT_TRUE(r.manager->isTransactionVerificationSupported());
    // Drops the events of the start, so that the counts and positions below begin with the
    // purchase.
    r.seen.clear();
    r.rig.hub().billing().dispatchEventWith(
        platform::native::Billing::PURCHASE_SUCCEEDED, false,
        Value::map({{"purchases", Value::list({IapRig::record("zintaro_coinpack_01", "tok-1"),
                                               IapRig::record("zintaro_coinpack_02", "tok-2")})}}));
    // Checked before the loop is turned: the completed event is sent inside the dispatch, ahead of
    // the network answers.
    ASSERT_EQ(r.types(), std::vector<std::string>{"event.iap.purchaseCompleted"}) << "the game hears it first";
    // Three events are due: one completed purchase and one verification for each of its two items.
    ASSERT_TRUE(turnUntil(r.rig.loop(), [&] { return r.seen.size() == 3; }));
    EXPECT_EQ(r.types(), (std::vector<std::string>{"event.iap.purchaseCompleted", "event.iap.puVerificationSuccess",
                                                   "event.iap.puVerificationSuccess"}));
    // The request by itself reports mode 0, as the test above shows; the manager's event carries
    // 1.
    EXPECT_EQ(r.seen[1].mode, 1) << "passed on with the mode's id";
    auto* result = r.seen[1].data.as<TransactionVerificationResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isVerificationSuccess);
    // Both results are in by now, and a body is stored before its answer goes out, so the vectors
    // can be read from here on without the lock.
    ASSERT_EQ(service.posts(), 2u);
    EXPECT_EQ(service.contentTypes[0], "application/json");
    // Both requests run at once, so they may arrive in either order.
    std::sort(service.bodies.begin(), service.bodies.end(), [](const std::string& a, const std::string& b) {
        return Value::parse(a)["purchase_token"].str() < Value::parse(b)["purchase_token"].str();
    });
    // After the sort the body for tok-1 comes first. The comparison takes the whole map, so an
    // additional member would fail it as much as a missing one.
    const Value first = Value::parse(service.bodies[0]);
    EXPECT_EQ(first, Value::map({{"saldor_key", "tenant"},
                                 {"user_platform_auth_token", "user-token"},
                                 {"currency_key", "USD"},
                                 {"price", "1"},
                                 {"transaction_type", ""},
                                 {"transaction_comment", ""},
                                 {"product_id", "zintaro_coinpack_01"},
                                 {"purchase_token", "tok-1"},
                                 {"app_package_name", "com.qovarra.zintaro"}}));
    EXPECT_EQ(Value::parse(service.bodies[1])["purchase_token"].str(), "tok-2");
}

// Covers three reasons not to post. The purchase itself must still reach the game in each of them.
TEST(PurchaseVerification, NothingIsPostedWithoutAUserTokenOrAnAllowedUrl) {
    struct Case {
        const char* name;
        const char* token;
        bool localUrl;
    };
    // Shared by the three cases, so its count adds up: a post in an early case would fail the
    // later ones too.
    Service service;
    for (const Case& c : {Case{"empty token", "", true}, Case{"no token", nullptr, true},
                          Case{"plain http elsewhere", "user-token", false}}) {
        IapRig r;
        r.params = std::make_shared<core::networking::ServiceParams>();
        // A null token leaves the parameter unset, which is a different case from setting it to an
        // empty text.
        if (c.token) r.params->setData(core::networking::ServiceParams::USER_AUTH_TOKEN, c.token);
        r.params->setData(core::networking::ServiceParams::VERIFICATION_SERVICE,
                          c.localUrl ? service.server.url("/code-0") : "http://verify.example.com/v");
        // Capturing begins before the start, so the message that verification is off is caught
        // wherever in the run it is written.
        platform::log::Capture log;
        r.start();
        r.rig.settle();
        r.seen.clear();
        r.rig.hub().billing().dispatchEventWith(
            platform::native::Billing::PURCHASE_SUCCEEDED, false,
            Value::map({{"purchases", Value::list({IapRig::record("zintaro_coinpack_01", "tok-1")})}}));
        // About 100 ms of turning the loop, to give a request sent by mistake time to reach the
        // server.
        for (int i = 0; i < 50; ++i) {
            r.rig.loop().runTurn();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(r.types(), std::vector<std::string>{"event.iap.purchaseCompleted"}) << c.name;
        EXPECT_EQ(service.posts(), 0u) << c.name;
        if (!c.localUrl) {
            EXPECT_TRUE(log.contains("purchase verification is off")) << c.name;
            EXPECT_FALSE(r.manager->isTransactionVerificationSupported());
            // The transaction passed here has a user token, so the failure comes from the refused
            // URL. No loop turn follows, so the event must be sent within the call.
            r.manager->verifyPurchase(info());
            EXPECT_EQ(r.types().back(), "event.iap.puVerificationFailed") << "at once, without a request";
        }
    }
}
