/*
 * Runs HttpClient against a loopback server over real sockets and compares the exact list of
 * events each request reports. A test passes a Record's handlers to send, then turns the LoopQueue
 * by hand until the Record holds a final event. The fixture's server offers routes that answer
 * normally, with a failure status, with a redirect, late or at length. Its route handlers run on
 * the server's own threads, so what they saw of a request is shared with the test under seenMutex.
 * The TLS test at the end builds its own server, loop and client.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/runtime/LoopQueue.h"
#include "support/LoopbackHttpServer.h"
#include "support/SelfSignedCertificate.h"
#include "support/TempDir.h"

using platform::net::HttpClient;
using platform::net::HttpError;
using platform::net::HttpHandlers;
using platform::net::HttpRequest;
using platform::net::HttpResponse;
using platform::runtime::LoopQueue;
using testsupport::LoopbackHttpServer;

namespace {

// Everything one request reported, in order.
struct Record {
    // Order matters here: tests compare the whole list, so an extra, missing or repeated report
    // fails them as well as a wrong one.
    std::vector<std::string> events;
    HttpResponse response;
    HttpError error;
    platform::net::HttpFields statusHeaders;

    // The handlers capture this, so a Record must stay where it is and outlive every request that
    // can still report to it.
    HttpHandlers handlers() {
        return {[this](int status, const platform::net::HttpFields& headers) {
                    events.push_back("status " + std::to_string(status));
                    statusHeaders = headers;
                },
                [this](const HttpResponse& r) {
                    events.push_back("complete " + std::to_string(r.status));
                    response = r;
                },
                [this](const HttpError& e) {
                    // Any kind other than Security is written as "io". A timed-out request of such
                    // a kind gives "error io timeout".
                    events.push_back(std::string("error ") + (e.kind == HttpError::Kind::Security ? "security" : "io") +
                                     (e.timedOut ? " timeout" : ""));
                    error = e;
                }};
    }
    // Only the last event decides: after "status 200" alone the request is still under way, and
    // "complete 200" or "error io" ends it. An empty list counts as unfinished.
    bool finished() const {
        return !events.empty() && (events.back().rfind("complete", 0) == 0 || events.back().rfind("error", 0) == 0);
    }
};

// Turns the loop until the record is finished; a hang fails the test instead
// of blocking it.
bool runUntilFinished(LoopQueue& loop, const Record& record) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!record.finished() && std::chrono::steady_clock::now() < limit) {
        loop.runTurn();
        // Leaves time for the threads that do the transfer and serve the answer, instead of
        // spinning on an empty loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks the record again, because the loop above also ends when the time is up.
    return record.finished();
}

// Compares names exactly, case included, and returns the first match. A missing field and an empty
// one both give "".
std::string header(const platform::net::HttpFields& fields, const std::string& name) {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return "";
}

class HttpClientTest : public ::testing::Test {
protected:
    // The server's handlers use these members, so they are declared before it: they exist when the
    // first request arrives and are destroyed only after the server is gone.
    std::atomic<bool> release{false};
    std::mutex seenMutex;
    std::string seenBody, seenContentType, seenToken, seenTarget, seenMethod;
    std::multimap<std::string, std::string> seenParams;

    LoopbackHttpServer server{[this](httplib::Server& s) {
        s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Test", "yes");
            res.set_content("hi there", "text/plain");
        });
        s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        s.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        s.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            // Waits at most 500 x 10 ms = 5 s, so the handler ends even if no test sets release.
            for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        // Serves both GET and POST on /echo. The lock is needed because this runs on a server
        // thread while the test reads the same strings.
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(seenMutex);
            seenMethod = req.method;
            seenBody = req.body;
            seenContentType = req.get_header_value("Content-Type");
            seenToken = req.get_header_value("X-Token");
            seenTarget = req.target;
            seenParams = {req.params.begin(), req.params.end()};
            res.set_content("recorded", "text/plain");
        };
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(256 * 1024, 'x'), "text/plain");
        });
        s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // Sends 64 x 4096 = 262144 bytes, the same amount as /big, but chunked and so without
            // a Content-Length: the client cannot learn the size beforehand and must count what
            // arrives.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string piece(4096, 'y');
                for (int i = 0; i < 64; ++i) sink.write(piece.data(), piece.size());
                sink.done();
                return true;
            });
        });
        s.Post("/echo", record);
        s.Get("/echo", record);
    }};
    LoopQueue loop;
    // Declared after loop, which it refers to, and therefore destroyed before it.
    HttpClient client{loop};

    // Runs before the members are destroyed, so a /held handler that is still waiting returns
    // within one 10 ms step and does not delay the server's shutdown.
    void TearDown() override { release = true; }

    void runUntilFinished(const Record& record) {
        // The leading :: picks the free function; the unqualified name would find this member
        // instead.
        ASSERT_TRUE(::runUntilFinished(loop, record)) << "no outcome within 10 s";
    }

    HttpRequest get(const std::string& path) {
        HttpRequest r;
        r.url = server.url(path);
        return r;
    }
};

}  // namespace

TEST_F(HttpClientTest, OkAnswerReportsStatusThenCompletesWithBody) {
    Record r;
    client.send(get("/hello"), r.handlers());
    // The loop has not turned yet, so nothing may have been reported, however fast the server
    // answered.
    EXPECT_TRUE(r.events.empty()) << "reported inside send";
    runUntilFinished(r);
    EXPECT_EQ(r.events, (std::vector<std::string>{"status 200", "complete 200"}));
    EXPECT_EQ(r.response.body, "hi there");
    EXPECT_EQ(header(r.statusHeaders, "X-Test"), "yes");
    EXPECT_EQ(client.active(), 0u);
}

TEST_F(HttpClientTest, ServerErrorIsReportedAsStatusThenCompletion) {
    Record r;
    client.send(get("/fail"), r.handlers());
    runUntilFinished(r);
    // Any answer with a status counts as a completion, even a 500. The error handler is for
    // requests that got no usable answer.
    EXPECT_EQ(r.events, (std::vector<std::string>{"status 500", "complete 500"}));
    EXPECT_EQ(r.response.body, "oops");
}

// A redirect would carry the request, and whatever it holds, to a place the
// caller never chose.
TEST_F(HttpClientTest, ARedirectIsNeverFollowedButIsTheAnswer) {
    Record r;
    client.send(get("/old"), r.handlers());
    runUntilFinished(r);
    EXPECT_EQ(r.events, (std::vector<std::string>{"status 302", "complete 302"}));
    EXPECT_EQ(header(r.response.headers, "Location"), "/hello");
    EXPECT_NE(r.response.body, "hi there");
}

TEST_F(HttpClientTest, RefusedConnectionIsAnIoError) {
    Record r;
    HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/";
    client.send(request, r.handlers());
    runUntilFinished(r);
    EXPECT_EQ(r.events, (std::vector<std::string>{"error io"}));
    EXPECT_FALSE(r.error.message.empty());
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    // Refused URLs follow the same path as network failures: send itself reports nothing, and the
    // error comes from a later loop turn.
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/", "not a url"}) {
        Record r;
        HttpRequest request;
        request.url = url;
        client.send(request, r.handlers());
        EXPECT_TRUE(r.events.empty());
        runUntilFinished(r);
        EXPECT_EQ(r.events, (std::vector<std::string>{"error io"})) << url;
        EXPECT_TRUE(r.response.body.empty());
    }
}

TEST_F(HttpClientTest, AnswerHeldPastTheTimeOutIsAnErrorNotAHang) {
    Record r;
    HttpRequest request = get("/held");
    // Far below the 5 s for which /held can wait, so the client's limit is the one that ends the
    // request.
    request.timeoutMs = 200;
    client.send(request, r.handlers());
    runUntilFinished(r);
    EXPECT_EQ(r.events, (std::vector<std::string>{"error io timeout"}));
}

// A server may answer with any amount of data: no more than the caller reads
// is kept, and the status still decides the outcome.
TEST_F(HttpClientTest, ABodyLongerThanTheLimitIsCutAndTheStatusStillCompletes) {
    struct Case {
        const char* path;
        std::size_t limit;
        bool cut;
    };
    // With 64 KiB allowed, 65536 of the 262144 bytes are kept and bodyCut is set. A limit of 0
    // keeps nothing and still counts as a cut, while a limit equal to the body's size does not.
    for (const Case& c : {Case{"/big", 64 * 1024, true}, Case{"/big-chunked", 64 * 1024, true}, Case{"/big", 0, true},
                          Case{"/big", 256 * 1024, false}, Case{"/big-chunked", 256 * 1024, false}}) {
        Record r;
        HttpRequest request = get(c.path);
        request.maxBodyBytes = c.limit;
        client.send(request, r.handlers());
        runUntilFinished(r);
        const std::string what = std::string(c.path) + " limit " + std::to_string(c.limit);
        EXPECT_EQ(r.events, (std::vector<std::string>{"status 200", "complete 200"})) << what;
        EXPECT_EQ(r.response.bodyCut, c.cut) << what;
        EXPECT_EQ(r.response.body.size(), c.cut ? c.limit : 256u * 1024u) << what;
    }
    EXPECT_EQ(client.active(), 0u);
}

TEST_F(HttpClientTest, PostBodyAndHeadersArrive) {
    Record r;
    HttpRequest request = get("/echo");
    request.method = HttpRequest::Method::Post;
    request.body = R"({"events":[{"name":"GameLoad"}]})" + std::string(2000, ' ');
    request.headers = {{"Content-Type", "application/json"}, {"X-Token", "abc"}};
    client.send(request, r.handlers());
    runUntilFinished(r);
    ASSERT_EQ(r.events.back(), "complete 200");
    std::lock_guard<std::mutex> lock(seenMutex);
    EXPECT_EQ(seenMethod, "POST");
    EXPECT_EQ(seenBody, request.body);
    EXPECT_EQ(seenContentType, "application/json");
    EXPECT_EQ(seenToken, "abc");
}

TEST_F(HttpClientTest, QueryVariablesArriveDecodedAndTravelEncoded) {
    Record r;
    HttpRequest request = get("/echo");
    request.query = {{"name", "a b&c=d/\xc3\xa9"}, {"x y", "1+1"}};
    client.send(request, r.handlers());
    runUntilFinished(r);
    ASSERT_EQ(r.events.back(), "complete 200");
    std::lock_guard<std::mutex> lock(seenMutex);
    EXPECT_EQ(seenMethod, "GET");
    // A raw + in a query is commonly decoded as a space, so "1+1" has to travel as 1%2B1. The two
    // bytes of the UTF-8 letter are encoded one by one, as %C3%A9.
    EXPECT_EQ(seenTarget, "/echo?name=a%20b%26c%3Dd%2F%C3%A9&x%20y=1%2B1");
    EXPECT_EQ(seenParams, (std::multimap<std::string, std::string>{{"name", "a b&c=d/\xc3\xa9"}, {"x y", "1+1"}}));
}

TEST_F(HttpClientTest, CancelledRequestsAndADroppedClientReportNothing) {
    Record cancelled, orphaned;
    // Cancelled before the loop has turned even once, so not even the status may be reported.
    client.cancel(client.send(get("/hello"), cancelled.handlers()));
    {
        // The held answer cannot arrive before the client is dropped.
        HttpClient other(loop);
        other.send(get("/held"), orphaned.handlers());
        // Gives the request a few turns to get under way before its client is destroyed at the end
        // of this block.
        for (int i = 0; i < 3; ++i) loop.runTurn();
    }
    // The server may now answer the request whose client is gone. Running another request to its
    // end gives a stray report the loop turns it would need to show up.
    release = true;
    Record after;
    client.send(get("/hello"), after.handlers());
    runUntilFinished(after);
    EXPECT_TRUE(cancelled.events.empty());
    EXPECT_TRUE(orphaned.events.empty());
}


TEST(HttpClientTls, UntrustedCertificateIsASecurityError) {
    testsupport::TempDir dir{"zintaro-tls"};
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    testsupport::writeSelfSignedCertificate(cert, key);
    LoopbackHttpServer tls(cert, key, [](httplib::Server& s) {
        s.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    });
    LoopQueue loop;
    HttpClient client(loop);
    Record r;
    HttpRequest request;
    request.url = tls.url("/");
    client.send(request, r.handlers());
    ASSERT_TRUE(runUntilFinished(loop, r));
    // The handshake fails before any HTTP is exchanged, so no status event comes first.
    EXPECT_EQ(r.events, (std::vector<std::string>{"error security"}));
    EXPECT_TRUE(r.response.body.empty());
}
