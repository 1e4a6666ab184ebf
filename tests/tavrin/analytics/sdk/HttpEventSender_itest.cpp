/*
 * Sends events over real loopback sockets and checks both the requests that arrive and the result
 * text handed to the callback. The fixture installs an HTTP client on the static HttpTransport, a
 * scripted collector plays the server, and turning the rig's loop drives each transfer to its
 * callback. The results seen are "complete", "server_decline" and "error", and they arrive on a
 * later loop turn, not inside the send call. Bad input takes another path: it throws at once and
 * starts no request.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/net/HttpClient.h"
#include "support/AnalyticsRig.h"
#include "support/LoopbackHttpServer.h"
#include "tavrin/analytics/sdk/impl/HttpEventSender.h"
#include "tavrin/analytics/sdk/impl/HttpTransport.h"
#include "tavrin/analytics/sdk/impl/exceptions/EventCorruptedException.h"

using namespace tavrin::analytics::sdk;
using namespace tavrin::analytics::sdk::impl;
using testsupport::LoopbackHttpServer;

namespace {

// The payload value is a marker: EveryAnswerGivesOneResult searches the whole log for it to prove
// that no body text is written there. The event name does belong in the log line, so the two must
// stay different.
EventMessagePtr message(const std::string& id) {
    auto m = std::make_shared<EventMessage>();
    m->eventName = "PageView";
    m->eventId = id;
    m->payload = platform::data::Value::map({{"PageName", "secret-page-value"}});
    return m;
}

// Members are built in order and destroyed in reverse, so the rig must stay above the client,
// which is constructed on the rig's loop.
class HttpEventSenderTest : public ::testing::Test {
protected:
    testsupport::AnalyticsRig rig;
    LoopbackHttpServer collector;
    platform::net::HttpClient http{rig.loop()};

    void SetUp() override {
        // The client and the timeout are static and outlive this fixture, so TearDown has to undo
        // both before the client member is destroyed. 400 ms leaves room for the "delay:100"
        // answer, yet ends "hang" long before the 10 s limit of wait().
        HttpTransport::setClient(&http);
        HttpTransport::setTimeoutMs(400);
    }
    void TearDown() override {
        HttpTransport::setClient(nullptr);
        HttpTransport::setTimeoutMs(HttpTransport::DEFAULT_TIMEOUT_MS);
    }
    // Turns the loop (real time passes for the HTTP transfers) until `done`.
    bool wait(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            rig.loop().runTurn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks once more after the loop, so a result that came in on the last turn still counts
        // when the time limit ended the waiting.
        return done();
    }
    // An empty string means "not answered yet". This works only because the sender's result texts
    // are never empty in these tests.
    std::string sendOne(HttpEventSender& sender, const std::string& id) {
        std::string result;
        sender.send(message(id), [&](const std::string& r) { result = r; });
        EXPECT_TRUE(wait([&] { return !result.empty(); }));
        return result;
    }
};

TEST_F(HttpEventSenderTest, EveryAnswerGivesOneResult) {
    // A status of 0 means no usable HTTP answer came back. Only 400 and 403 count as a refusal by
    // the server; 404 is an error like the 5xx answers, so the rule is not "all 4xx".
    const struct {
        const char* answer;
        const char* result;
        int status;
    } cases[] = {
        {"200", "complete", 200},
        {"204", "complete", 204},
        {"400", "server_decline", 400},
        {"403", "server_decline", 403},
        {"404", "error", 404},
        {"500", "error", 500},
        {"503", "error", 503},
        {"delay:100", "complete", 200},
        {"hang", "error", 0},
        {"hangup", "error", 0},
        {"garbage", "error", 0},
    };
    HttpEventSender sender(collector.url("/"));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The answer must be scripted before the send, and old events cleared, or the count of
        // exactly one "analytics.sent" below would include earlier cases.
        collector.script("/api/event/track", {c.answer});
        rig.clearEvents();
        // n is raised while the id is built, so the check below uses n - 1: the first case sends
        // "id-0", leaves n at 1 and expects "id-0" again.
        EXPECT_EQ(sendOne(sender, "id-" + std::to_string(n++)), c.result);
        auto sent = rig.events("analytics.sent");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["path"].str(), "api/event/track");
        EXPECT_EQ(sent[0]["result"].str(), c.result);
        EXPECT_EQ(sent[0]["status"].asInt(), c.status);
        EXPECT_EQ(sent[0]["ids"].at(0).str(), "id-" + std::to_string(n - 1));
    }
    // Timed-out and broken transfers must give up their place too, not just those answered with a
    // status.
    EXPECT_EQ(sender.inFlight(), 0u);
    // Nothing of a body reaches the log: names, count and size only.
    EXPECT_TRUE(rig.log().contains("HttpEventSender => sendMessage :: api/event/track 1 event (PageView), "));
    for (const auto& e : rig.log().entries()) EXPECT_EQ(e.text.find("secret-page-value"), std::string::npos) << e.text;
}

TEST_F(HttpEventSenderTest, RequestsOfTheProtocol) {
    HttpEventSender sender(collector.url("/"));
    EXPECT_EQ(sendOne(sender, "one"), "complete");
    auto batch = std::make_shared<EventMessageBatch>();
    batch->eventMessages = std::vector<EventMessagePtr>{message("a"), message("b")};
    batch->sentTime = "2026-03-01T12:00:00-00:00";
    std::string batchResult, pingResult;
    sender.sendBatch(batch, [&](const std::string& r) { batchResult = r; });
    sender.sendPing([&](const std::string& r) { pingResult = r; });
    ASSERT_TRUE(wait([&] { return !batchResult.empty() && !pingResult.empty(); }));
    auto seen = collector.requests();
    ASSERT_EQ(seen.size(), 3u);
    // The batch and the ping are started together and may arrive in either order. Sorting by path
    // puts "/api/event/batch" before "/api/event/ping"; the first request is left out because it
    // was answered before these two began.
    std::sort(seen.begin() + 1, seen.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/api/event/track");
    // A new message with the same id must give the same JSON, so the test needs no copy of the
    // text.
    EXPECT_EQ(seen[0].body, message("one")->toJsonText());
    EXPECT_EQ(seen[1].path, "/api/event/batch");
    EXPECT_EQ(seen[1].body, batch->toJsonText());
    EXPECT_EQ(seen[2].method, "GET");
    EXPECT_EQ(seen[2].path, "/api/event/ping");
    for (const auto& r : seen) EXPECT_EQ(r.contentType, "application/json") << r.path;
}

TEST_F(HttpEventSenderTest, TheBaseIsAPrefix) {
    HttpEventSender sender(collector.url("/collect"));
    EXPECT_EQ(sendOne(sender, "x"), "complete");
    // Base and path are joined as plain text with no slash put between them: "/collect" and
    // "api/event/track" give "/collectapi/event/track". A base meant as a folder has to end in a
    // slash.
    EXPECT_EQ(collector.requests().at(0).path, "/collectapi/event/track");
}

TEST_F(HttpEventSenderTest, AnUnreachableOrUnsendableBaseIsAnError) {
    const std::string bases[] = {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/", "", "ftp://host/",
                                 "http://host with blank/", "http:///nohost"};
    for (const auto& base : bases) {
        SCOPED_TRACE(base);
        HttpEventSender sender(base);
        std::string result;
        sender.send(message("m"), [&](const std::string& r) { result = r; });
        // Even a base that can never be used is answered from a later loop turn. A caller can
        // therefore finish its own bookkeeping after send() before the callback runs.
        EXPECT_TRUE(result.empty()) << "answered inside the call";
        EXPECT_TRUE(wait([&] { return !result.empty(); }));
        EXPECT_EQ(result, "error");
    }
    collector.stop();
    // One sender lives through the stop and the restart, which shows that a failed send leaves
    // nothing behind that blocks the next.
    HttpEventSender sender(collector.url("/"));
    EXPECT_EQ(sendOne(sender, "down"), "error");
    collector.restart();
    EXPECT_EQ(sendOne(sender, "up again"), "complete");
}

// Events carry the player's ids. A collector on this machine's own network
// address is reachable, but plain http may go to loopback only.
TEST_F(HttpEventSenderTest, PlainHttpGoesToLoopbackOnly) {
    std::string address;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a && address.empty(); a = a->ifa_next) {
            // getifaddrs can list interfaces with no address, and the cast to sockaddr_in below
            // holds only for AF_INET entries.
            if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
            char text[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
            if (std::string(text).rfind("127.", 0) != 0) address = text;
        }
        ::freeifaddrs(list);
    }
    if (address.empty()) GTEST_SKIP() << "this machine has no network address but loopback";
    httplib::Server lan;
    // Atomic because the handler counts on a server thread while the test body runs on another.
    std::atomic<int> arrived{0};
    lan.Post(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
        ++arrived;
        res.status = 200;
    });
    const int port = lan.bind_to_any_port(address.c_str());
    // Checked before the thread exists: a failed ASSERT returns from the test, and destroying a
    // joinable std::thread would end the process.
    ASSERT_GT(port, 0);
    std::thread serving([&] { lan.listen_after_bind(); });
    for (int i = 0; i < 5000 && !lan.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    HttpEventSender sender("http://" + address + ":" + std::to_string(port) + "/");
    EXPECT_EQ(sendOne(sender, "lan"), "error");
    lan.stop();
    serving.join();
    // The "error" result alone could also come from a failed connection. The counter shows that no
    // POST reached a server that was ready to take it.
    EXPECT_EQ(arrived, 0) << "an event went out in the clear";
    HttpEventSender local(collector.url("/"));
    EXPECT_EQ(sendOne(local, "loopback"), "complete");
}

TEST_F(HttpEventSenderTest, BadInputIsRefusedAtOnce) {
    HttpEventSender sender(collector.url("/"));
    auto nameless = message("n");
    // The id is kept while the name goes, so the exception can still tell which event was refused.
    nameless->eventName.reset();
    try {
        sender.send(nameless);
        ADD_FAILURE();
    } catch (const exceptions::EventCorruptedException& e) {
        EXPECT_STREQ(e.what(), "EventMessage must be not empty.");
        EXPECT_EQ(e.eventId(), std::optional<std::string>("n"));
    }
    try {
        sender.sendBatch(std::make_shared<EventMessageBatch>());
        ADD_FAILURE();
    } catch (const exceptions::EventCorruptedException& e) {
        EXPECT_STREQ(e.what(), "EventMessageBatch must be not empty.");
    }
    // Both refusals happen before anything is counted as in flight, so no callback is owed for
    // them.
    EXPECT_EQ(sender.inFlight(), 0u);
}

}  // namespace
