// Both clients of the HTTP transport, the web-service client and the
// telemetry sender, against a loopback server that misbehaves: it hangs up a
// kept-alive connection after reading a request, redirects to another
// server, answers with a body of megabytes or with an ErrorCode beyond 32
// bits, or holds the answer past the time limit. Every request reaches the
// server once, nothing follows a redirect, and each caller learns the outcome
// the server gave.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/ServiceErrorCodes.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/calls/StoreBuyNetworkCall.h"
#include "platform/log/Log.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebServiceRig.h"
#include "tavrin/analytics/sdk/EventMessageBatch.h"
#include "tavrin/analytics/sdk/impl/HttpTransport.h"
#include "tavrin/analytics/ta/TAEventSender.h"

using core::networking::NetworkManagerEvent;
using core::networking::ServiceErrorCodes;
using core::networking::ServiceParams;
using core::networking::calls::CallResultPtr;
using platform::data::Value;
using testsupport::LoopbackHttpServer;
using testsupport::WebServiceRig;

namespace {

constexpr const char* STORE_BUY = "/zintaro-reference/Store/Buy";
constexpr const char* TRANSACTION_ID = "/zintaro-reference/Security/TransactionUniqIdCreate";
constexpr const char* BATCH = "/api/event/batch";
constexpr size_t BIG = size_t(3) << 20;

// Shuts the server's end of the connection a request came on, so the peer
// sees it close without a byte of answer. The socket is the one whose local
// port is the server's and whose peer port is the request's.
void hangUp(int serverPort, int remotePort) {
    for (int fd = 0; fd < 4096; ++fd) {
        sockaddr_in local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0 || local.sin_family != AF_INET) continue;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (ntohs(local.sin_port) == serverPort && ntohs(peer.sin_port) == remotePort) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
    ADD_FAILURE() << "no server socket for the peer port " << remotePort;
}

// Keeps connections alive and answers every request well, except those to
// the target path, which get the fault: "hangup", "redirect" (307 to the
// other server), "big" (200 with an envelope of 3 MiB), "code:<number>"
// (200 with that ErrorCode), "hold" (the answer after 3 s).
struct MisbehavingServer {
    std::mutex mutex;
    std::map<std::string, int> requests;  // path -> how many arrived
    std::string target, fault;
    std::atomic<bool> stopping{false};
    LoopbackHttpServer elsewhere{[this](httplib::Server& s) {
        s.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            count("elsewhere " + req.path);
            res.set_content("{}", "application/json");
        });
    }};
    std::unique_ptr<LoopbackHttpServer> server;

    MisbehavingServer(std::string targetPath, std::string faultKind) : target(std::move(targetPath)), fault(std::move(faultKind)) {
        server = std::make_unique<LoopbackHttpServer>([this](httplib::Server& s) {
            s.set_keep_alive_max_count(100);
            auto handler = [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); };
            s.Get(R"(/.*)", handler);
            s.Post(R"(/.*)", handler);
        });
    }
    ~MisbehavingServer() { stopping = true; }

    void count(const std::string& path) {
        std::lock_guard lock(mutex);
        ++requests[path];
    }
    int countOf(const std::string& path) {
        std::lock_guard lock(mutex);
        return requests.count(path) ? requests[path] : 0;
    }
    int elsewhereCount() {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto& [path, k] : requests) n += path.rfind("elsewhere ", 0) == 0 ? k : 0;
        return n;
    }

    void answer(const httplib::Request& req, httplib::Response& res) {
        count(req.path);
        if (req.path == TRANSACTION_ID && req.path != target) {
            res.set_content(R"({"d":{"ErrorCode":0,"ErrorMessage":"OK","Result":77}})", "application/json");
            return;
        }
        if (req.path != target) {
            res.status = 204;  // no body: nothing ends the connection early
            return;
        }
        if (fault == "hangup") {
            hangUp(server->port(), req.remote_port);
        } else if (fault == "redirect") {
            res.status = 307;
            res.set_header("Location", elsewhere.url(req.path));
        } else if (fault == "big") {
            res.set_content(R"({"d":{"ErrorCode":0,"ErrorMessage":"OK","Result":")" + std::string(BIG, 'x') + "\"}}",
                            "application/json");
        } else if (fault.rfind("code:", 0) == 0) {
            res.set_content(R"({"d":{"ErrorCode":)" + fault.substr(5) + R"(,"ErrorMessage":"refused"}})", "application/json");
        } else if (fault == "hold") {
            for (int i = 0; i < 300 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("{}", "application/json");
        }
    }
};

struct Case {
    std::string fault;
    int code;             // of the web-service call
    std::string message;  // in the call's ErrorMessage
    std::string result;   // of the telemetry batch
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"hangup", ServiceErrorCodes::IO_ERROR, "the connection was lost before any answer", "error"},
        {"redirect", ServiceErrorCodes::HTTP_STATUS, "HTTP status 307", "error"},
        {"big", ServiceErrorCodes::SUCCESS, "OK", "complete"},
        {"code:1e30", 2147483647, "ErrorCode 1e+30 does not fit in 32 bits: refused", "complete"},
        {"code:4294967397", 2147483647, "ErrorCode 4294967397 does not fit in 32 bits: refused", "complete"},
        {"code:-4294967397", -2147483647 - 1, "ErrorCode -4294967397 does not fit in 32 bits: refused", "complete"},
        {"hold", ServiceErrorCodes::TIMEOUT, "timed out after the request was sent: its outcome is unknown", "error"},
    };
    return all;
}

}  // namespace

// Store/Buy rides behind its transaction-id call, whose connection the server
// keeps alive: the purchase is the request the server hangs up on.
TEST(SentOnce, AWebServiceCallReachesTheServerOnceAndEndsWithTheServersOutcome) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.fault);
        WebServiceRig rig;
        MisbehavingServer peer(STORE_BUY, c.fault);
        auto params = WebServiceRig::params(peer.server->url(""));
        params->setData(ServiceParams::REQUEST_TIMEOUT_MS, "1000");
        auto call = std::make_shared<core::networking::calls::StoreBuyNetworkCall>("coins,1;", "card", 1, "buy", "", std::nullopt);
        std::vector<std::string> events;
        for (auto type : {NetworkManagerEvent::NETWORK_ERROR, NetworkManagerEvent::CONNECTION_LOST})
            call->addEventListener(type, [&events](platform::events::Event& e) { events.emplace_back(e.type()); });
        CallResultPtr result;
        bool called = false;
        call->setCallback(core::networking::calls::makeCallBack([&](const CallResultPtr& r) {
            called = true;
            result = r;
        }));
        platform::log::Capture log;
        call->setServiceParams(params);
        call->execute();
        ASSERT_TRUE(rig.runUntil([&] { return called; }));
        rig.settle(200);  // a resend would arrive meanwhile

        EXPECT_EQ(peer.countOf(TRANSACTION_ID), 1);
        EXPECT_EQ(peer.countOf(STORE_BUY), 1) << "the purchase must reach the server once";
        EXPECT_EQ(peer.elsewhereCount(), 0) << "a redirect was followed";
        ASSERT_TRUE(result);
        EXPECT_EQ(result->ErrorCode, c.code);
        if (c.fault == "big") {
            EXPECT_EQ(result->Result.str().size(), BIG);
        } else {
            EXPECT_NE(result->ErrorMessage.value_or("").find(c.message), std::string::npos) << result->ErrorMessage.value_or("");
        }
        // A lost connection is a network error and is logged with the method;
        // a redirect is a refused status.
        if (c.fault == "hangup") {
            EXPECT_EQ(events, std::vector<std::string>{std::string(NetworkManagerEvent::NETWORK_ERROR)});
            EXPECT_EQ(log.count("NETWORK ERROR: Store/Buy -- io error: the connection was lost before any answer"), 1u);
        }
        if (c.fault == "redirect") {
            EXPECT_EQ(events, std::vector<std::string>{std::string(NetworkManagerEvent::CONNECTION_LOST)});
        }
        if (c.fault == "hold") {
            EXPECT_EQ(log.count("NETWORK WARNING: Store/Buy (transactionUniqId 77) timed out after it was sent: its outcome is "
                                "unknown, and it is not sent again"),
                      1u);
        }
    }
}

// The batch follows a ping on the same kept-alive connection.
TEST(SentOnce, ATelemetryBatchReachesTheServerOnceAndOnlyItsStatusCounts) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.fault);
        WebServiceRig rig;
        MisbehavingServer peer(BATCH, c.fault);
        tavrin::analytics::sdk::impl::HttpTransport::setTimeoutMs(1000);
        tavrin::analytics::ta::TAEventSender sender(peer.server->url("/"));
        std::string ping, result;
        sender.sendPing([&](const std::string& r) { ping = r; });
        ASSERT_TRUE(rig.runUntil([&] { return !ping.empty(); }));
        EXPECT_EQ(ping, "complete");

        auto batch = std::make_shared<tavrin::analytics::sdk::EventMessageBatch>();
        batch->eventMessages.emplace();
        for (const char* id : {"e1", "e2", "e3", "e4"}) {
            auto m = std::make_shared<tavrin::analytics::sdk::EventMessage>();
            m->eventName = "PageView";
            m->eventId = id;
            batch->eventMessages->push_back(m);
        }
        sender.sendBatch(batch, [&](const std::string& r) { result = r; });
        ASSERT_TRUE(rig.runUntil([&] { return !result.empty(); }));
        rig.settle(200);
        tavrin::analytics::sdk::impl::HttpTransport::setTimeoutMs(tavrin::analytics::sdk::impl::HttpTransport::DEFAULT_TIMEOUT_MS);

        EXPECT_EQ(peer.countOf(BATCH), 1) << "the batch must reach the collector once";
        EXPECT_EQ(peer.elsewhereCount(), 0) << "a redirect was followed";
        EXPECT_EQ(result, c.result);
    }
}
