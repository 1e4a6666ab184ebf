// Platform calls over real HTTP against scripted loopback peers: the URL and
// body they send, and what every kind of answer or failure turns into.
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

#include <gtest/gtest.h>

#include <mutex>

#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/NetworkManagerUtil.h"
#include "core/networking/ServiceErrorCodes.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/calls/PurchasableUnitGetNetworkCall.h"
#include "core/networking/calls/UserSaldorDataGetListNetworkCall.h"
#include "platform/log/Log.h"
#include "support/LoopbackHttpServer.h"
#include "support/SelfSignedCertificate.h"
#include "support/TempDir.h"
#include "support/WebServiceRig.h"

using namespace core::networking;
using namespace core::networking::calls;
using platform::data::Value;
using testsupport::LoopbackHttpServer;
using testsupport::WebServiceRig;

namespace {

// A peer that answers every request with the scripted status and body and
// keeps what it received.
struct Peer {
    // The strings are copied out of the request, because the request object is gone once the
    // handler has returned.
    struct Seen {
        std::string method, target, body, contentType;
        httplib::Params query;
    };
    // Guards the script (status, body, delayMs) and seen, which the server's threads and the test
    // thread share.
    std::mutex mutex;
    int status = 200;
    std::string body = R"({"d":{"ErrorCode":0,"Result":"ok"}})";
    int delayMs = 0;
    std::vector<Seen> seen;
    // Declared last and therefore destroyed first, so the handler's captured this does not outlive
    // the mutex and the fields it uses.
    std::unique_ptr<LoopbackHttpServer> server;

    // The handlers capture this, so a Peer has to stay where it was built. The server is created
    // in the constructor body, when the other members already exist.
    Peer() {
        server = std::make_unique<LoopbackHttpServer>([this](httplib::Server& s) {
            // Every connection ends after one request, so a call cannot reuse the connection of
            // the case before it.
            s.set_keep_alive_max_count(1);
            auto handler = [this](const httplib::Request& req, httplib::Response& res) {
                int delay;
                {
                    std::lock_guard lock(mutex);
                    // The target is the raw request line form, with its percent encoding intact,
                    // which the tests compare. The decoded path only fills in when the target is
                    // empty.
                    seen.push_back({req.method, req.target.empty() ? req.path : req.target, req.body,
                                    req.get_header_value("Content-Type"), req.params});
                    res.status = status;
                    // The type is JSON whatever the body holds, so "<html>" or an empty body is
                    // judged by its content and not by its header.
                    res.set_content(body, "application/json");
                    delay = delayMs;
                }
                // The sleep comes after the lock is released. Holding the mutex here would block
                // last() and changes to the script for the whole delay.
                if (delay) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            };
            s.Get(R"(/.*)", handler);
            s.Post(R"(/.*)", handler);
        });
    }
    std::string url() const { return server->url(""); }
    // Hands back a copy made under the lock. With no request received it is an empty Seen, so a
    // check on its fields fails instead of reading past the vector.
    Seen last() {
        std::lock_guard lock(mutex);
        return seen.empty() ? Seen{} : seen.back();
    }
};

// What a call raised and handed over.
struct Outcome {
    std::vector<std::string> events;
    std::vector<Value> data;
    // Kept apart from result, since a call may complete with a null record and result alone could
    // not tell that from no completion.
    bool called = false;
    CallResultPtr result;
};

// Listeners, callback and parameters are all in place before execute, so nothing raised during it
// is missed. The outcome is shared with the lambdas, so one that fires after run has returned
// still writes to live memory.
Outcome run(WebServiceRig& rig, const std::shared_ptr<AbstractPlatformNetworkCall>& call, std::shared_ptr<ServiceParams> params) {
    auto outcome = std::make_shared<Outcome>();
    for (auto type : {NetworkManagerEvent::NETWORK_ERROR, NetworkManagerEvent::CONNECTION_LOST, NetworkManagerEvent::CALL_COMPLETE})
        call->addEventListener(type, [outcome](platform::events::Event& e) {
            outcome->events.push_back(e.type());
            outcome->data.push_back(e.data());
        });
    call->setCallback(makeCallBack([outcome](const CallResultPtr& r) {
        outcome->called = true;
        outcome->result = r;
    }));
    call->setServiceParams(std::move(params));
    call->execute();
    // This is an EXPECT because a function that returns a value cannot use ASSERT. After a timeout
    // the caller gets a null result and has to check it before reading fields.
    EXPECT_TRUE(rig.runUntil([&] { return outcome->called; })) << "the call never completed";
    return *outcome;
}

const std::string LOST(NetworkManagerEvent::CONNECTION_LOST);
const std::string ERROR(NetworkManagerEvent::NETWORK_ERROR);
const std::string DONE(NetworkManagerEvent::CALL_COMPLETE);

}  // namespace

TEST(WebServiceTransport, EveryAnswerEndsWithARecordThatTellsWhatHappened) {
    WebServiceRig rig;
    Peer peer;
    struct Case {
        int status;
        std::string body;
        std::vector<std::string> events;
        int code;
        Value result;
    };
    // Each case gives status, body, expected events in order, expected code and expected Result. A
    // numeric code in text counts as a number, so "100" ends as 100. With status 500, an envelope
    // holding code 0 and Result 1 keeps the 1 but ends with code 1003.
    for (const Case& c : std::vector<Case>{
             {200, R"({"d":{"ErrorCode":0,"Result":5}})", {DONE}, 0, 5},
             {200, R"({"d":{"ErrorCode":"100","ErrorMessage":"db"}})", {DONE}, 100, Value()},
             {200, R"({"d":{"ErrorCode":352}})", {DONE}, 352, Value()},
             {200, R"({"d":{"ErrorCode":101}})", {LOST, DONE}, 101, Value()},
             {200, R"({"n":1,"d":{"ErrorCode":0,"Result":"first object"},"e":{"ErrorCode":9}})", {DONE}, 0, "first object"},
             {200, "{}", {DONE}, 1000, Value()},  // no envelope is no success
             {200, R"({"d":5})", {DONE}, 1000, Value()},
             {200, "", {DONE}, 1000, Value()},
             {200, "<html>", {DONE}, 1000, Value()},
             {500, "internal error", {LOST, DONE}, 1003, Value()},
             {500, R"({"d":{"ErrorCode":0,"Result":1}})", {LOST, DONE}, 1003, 1},  // a refused status never ends as 0
             {404, R"({"d":{"ErrorCode":100}})", {LOST, DONE}, 100, Value()},
         }) {
        {
            // The server's threads read the script under the same mutex, so status and body change
            // together and no request sees half of a case.
            std::lock_guard lock(peer.mutex);
            peer.status = c.status;
            peer.body = c.body;
        }
        const Outcome o = run(rig, std::make_shared<AbstractPlatformNetworkCall>("Misc/Ping"), WebServiceRig::params(peer.url()));
        EXPECT_EQ(o.events, c.events) << c.body;
        // Stops the test when there is no record, as the next lines read through the pointer.
        ASSERT_TRUE(o.result) << c.body;
        EXPECT_EQ(o.result->ErrorCode, c.code) << c.body;
        EXPECT_EQ(o.result->Result, c.result) << c.body;
        // The event reports the HTTP status while the record may keep the envelope's own code. For
        // the 404 case the event says 1003 and the record says 100. front() is the CONNECTION_LOST
        // event, as it precedes CALL_COMPLETE.
        if (c.status != 200) {
            EXPECT_EQ(o.data.front(), Value::map({{"status", "HTTP status " + std::to_string(c.status)}, {"errorCode", 1003}}));
        }
        // Code 101 arrives with status 200 and still counts as a lost connection, unlike 100 and
        // 352, which only complete.
        if (c.code == 101) {
            EXPECT_EQ(o.data.front(), Value::map({{"status", "Session undefined"}, {"errorCode", 101}}));
        }
    }
}

TEST(WebServiceTransport, FailuresOnTheWayCarryTheirCode) {
    WebServiceRig rig;
    Peer slow;
    // The answer takes 1500 ms and the matching case allows 200 ms, so the timeout falls after the
    // request has gone out, which is what separates 1001 from a refused connection.
    slow.delayMs = 1500;
    testsupport::TempDir dir{"zintaro-ws-tls"};
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    // The certificate files have to exist before the server below is built from their paths.
    testsupport::writeSelfSignedCertificate(cert, key);
    // This peer would answer "{}" if the client accepted the certificate, and the call would then
    // end with 1000. Getting 1002 shows that it stopped before any answer was read.
    LoopbackHttpServer tls(cert, key, [](httplib::Server& s) {
        s.Post(R"(/.*)", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    });
    struct Case {
        std::string name;
        // No value means parameters without any URL entry, which is a different case from a URL
        // that is not acceptable.
        std::optional<std::string> url;
        // Empty text leaves the timeout unset; only the slow case shortens it.
        std::string timeoutMs;
        int code;
        std::string note;
    };
    for (const Case& c : std::vector<Case>{
             {"no URL", std::nullopt, "", 99999, "Platform Call cannot be executed, saldorCommonService is NULL"},
             {"plain http elsewhere", "http://example.com/api", "", 99999, "plain http"},
             {"not a web URL", "ftp://example.com/api", "", 99999, "neither https nor http"},
             {"refused", "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()), "", 1004, "io error"},
             {"timed out after sending", slow.url(), "200", 1001, "timed out after the request was sent"},
             {"untrusted TLS", tls.url(""), "", 1002, "security error"},
         }) {
        auto params = WebServiceRig::params(c.url.value_or(""));
        // Replaces the rig's parameters with an empty set, as the line above has put in an empty
        // URL instead of none.
        if (!c.url) params = std::make_shared<ServiceParams>();
        if (!c.timeoutMs.empty()) params->setData(ServiceParams::REQUEST_TIMEOUT_MS, c.timeoutMs);
        platform::log::Capture log;
        const Outcome o = run(rig, std::make_shared<AbstractPlatformNetworkCall>("Misc/Ping"), params);
        // These failures raise NETWORK_ERROR and no CONNECTION_LOST, in contrast to a refused HTTP
        // status. CALL_COMPLETE still follows, so a listener that waits for the end is served
        // either way.
        EXPECT_EQ(o.events, (std::vector<std::string>{ERROR, DONE})) << c.name;
        ASSERT_TRUE(o.result) << c.name;
        EXPECT_EQ(o.result->ErrorCode, c.code) << c.name;
        EXPECT_EQ(o.data.front()["callId"], Value("Misc/Ping")) << c.name;
        EXPECT_EQ(o.data.front()["errorCode"], Value(c.code)) << c.name;
        // The note is searched for as a part of the text, and the whole event is printed when it
        // is not found.
        EXPECT_NE(o.data.front()["errorNote"].str().find(c.note), std::string::npos) << c.name << ": " << o.data.front().dump();
    }
}

TEST(WebServiceTransport, RequestsCarryTheirParametersAsBodyOrQuery) {
    WebServiceRig rig;
    Peer peer;
    auto params = WebServiceRig::params(peer.url(), "tenant/with space");
    // A null handed to the constructor stays a parameter, and the name "a" is given twice on
    // purpose. In the body "a" keeps its first place but has the value "2".
    auto post = std::make_shared<AbstractPlatformNetworkCall>(
        "User/Info/Save", CallParams{{"a", "1"}, {"n", Value()}, {"gone", 3}, {"b", true}, {"a", "2"}});
    // Setting a parameter to null afterwards removes it. That is why "gone" is missing from the
    // body while "n" is sent as null.
    post->setParamValue("gone", Value());
    run(rig, post, params);
    Peer::Seen seen = peer.last();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/tenant%2Fwith%20space/User/Info/Save");  // the tenant key is one encoded segment
    EXPECT_EQ(seen.contentType, "application/json");
    EXPECT_EQ(seen.body, R"({"a":"2","n":null,"b":true})");  // order kept, null kept, the later pair wins

    // Capturing starts here, so the log check at the end looks at the GET alone and not at the
    // POST before it.
    platform::log::Capture log;
    auto get = std::make_shared<PurchasableUnitGetNetworkCall>("coins & more");
    get->setParamValue("authorizationKey", Value("authorization-key"));
    get->setParamValue("flag", Value(false));
    get->setParamValue("none", Value(""));
    {
        std::lock_guard lock(peer.mutex);
        // A refused status makes the call fail, so the search of the log also covers the lines
        // written for an error.
        peer.status = 500;
    }
    run(rig, get, params);
    seen = peer.last();
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.body, "");
    // The server has already decoded the query. An ampersand sent without encoding would have
    // split the value, and "key" would hold only the part before it.
    EXPECT_EQ(seen.query.find("key")->second, "coins & more");
    EXPECT_EQ(seen.query.find("flag")->second, "false");
    EXPECT_EQ(seen.query.find("authorizationKey")->second, "authorization-key");  // the peer wants it there
    // Neither the authorization key nor the tenant key may show up in a log line, although both
    // are part of the URL. Searching for "tenant" also finds the encoded form, since only the
    // characters after that word are changed.
    for (const auto& e : log.entries()) {
        EXPECT_EQ(e.text.find("authorization-key"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("tenant"), std::string::npos) << e.text;
    }
}

TEST(WebServiceTransport, SignedAnswersAreTestedOnlyWhereTheCallNamesFields) {
    WebServiceRig rig;
    Peer peer;
    const std::string result = R"([{"Key":"k","Value":"v"},{"Key":"n","Value":null}])";
    // An empty sign or ts leaves the field out altogether. ts is inserted as raw JSON, so the
    // caller decides between a number and a quoted text.
    auto answer = [&](const std::string& sign, const std::string& ts) {
        return R"({"d":{"ErrorCode":0,"Result":)" + result + (sign.empty() ? "" : R"(,"sign":")" + sign + "\"") +
               (ts.empty() ? "" : R"(,"ts":)" + ts) + "}}";
    };
    // The signed list holds key and value of each entry in order, then ts. The null value of "n"
    // is signed as the text "null", and ts is signed as text even when the answer has it as a
    // number.
    const std::string good = NetworkManagerUtil::createSignature(
        {Value("k"), Value("v"), Value("n"), Value("null"), Value("1700000000000")}, std::string("reference-salt"));
    struct Case {
        std::string name, body;
        int code;
    };
    // A missing Result and an empty list both pass unsigned, as there are no entries to check.
    // With entries present, a wrong or missing sign, a missing ts or a ts of 0 ends as 501.
    for (const Case& c : std::vector<Case>{
             {"signed", answer(good, "1700000000000"), 0},
             {"ts as text", answer(good, "\"1700000000000\""), 0},
             {"wrong sign", answer("0123", "1700000000000"), 501},
             {"no sign", answer("", "1700000000000"), 501},
             {"ts 0", answer(good, "0"), 501},
             {"no ts", answer(good, ""), 501},
             {"no Result", R"({"d":{"ErrorCode":0}})", 0},
             {"empty list", R"({"d":{"ErrorCode":0,"Result":[]}})", 0},
         }) {
        {
            std::lock_guard lock(peer.mutex);
            peer.body = c.body;
        }
        auto checked = std::make_shared<UserSaldorDataGetListNetworkCall>("k,n", "ann");
        EXPECT_EQ(run(rig, checked, WebServiceRig::params(peer.url())).result->ErrorCode, c.code) << c.name;
        // The plain class gets the same body, even the wrongly signed one, and must not report
        // 501. Naming a service path does not turn the check on.
        auto unchecked = std::make_shared<AbstractPlatformNetworkCall>("User/SaldorData/GetList");
        EXPECT_NE(run(rig, unchecked, WebServiceRig::params(peer.url())).result->ErrorCode, 501) << c.name;
    }
}

TEST(WebServiceTransport, ACallCompletesOnceEvenWhenStoppedInFlight) {
    WebServiceRig rig;
    Peer peer;
    // Leaves time to stop the call after the peer has received the request and before it answers.
    peer.delayMs = 300;
    int calls = 0;
    // Starts as a real record, so that null at the end can only have come from the callback.
    CallResultPtr got = std::make_shared<entities::PlatformCallResult>();
    auto call = std::make_shared<AbstractPlatformNetworkCall>("Misc/Ping", CallParams{}, makeCallBack([&](const CallResultPtr& r) {
                                                                  ++calls;
                                                                  got = r;
                                                              }));
    call->setServiceParams(WebServiceRig::params(peer.url()));
    call->execute();
    std::weak_ptr<AbstractPlatformNetworkCall> weak = call;
    call.reset();  // in flight, it keeps itself alive
    rig.runUntil([&] { return !peer.seen.empty(); });
    // The test holds no strong pointer any more, so a live object here proves that the call owns
    // itself while in flight.
    ASSERT_FALSE(weak.expired());
    // Stopping completes the call at once with the given null, which is the one completion counted
    // below.
    weak.lock()->stop(nullptr);
    // 600 ms is longer than the peer's delay of 300 ms, so the late answer falls within this wait.
    rig.settle(600);  // the answer arrives after the stop and is ignored
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, nullptr);
    // A finished call has to let go of itself, or every stopped call would stay in memory.
    EXPECT_TRUE(weak.expired());
}
