// The service-state watchdog on the manual clock, with a peer whose answers
// to calls and test fetches the test releases one by one.
#include <gtest/gtest.h>

#include <atomic>

#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/calls/AbstractPlatformNetworkCall.h"
#include "core/networking/services/CommonService.h"
#include "platform/log/Log.h"
#include "support/LoopbackHttpServer.h"
#include "support/WebServiceRig.h"

using namespace core::networking;
using namespace core::networking::calls;
using namespace core::networking::services;
using platform::data::Value;
using testsupport::WebServiceRig;

namespace {

// Answers the server-time probe at once; holds every other call and every
// test fetch until the test releases it.
struct HoldingPeer {
    // Each kind of request has a pair of counters. The seen count goes up when a request arrives
    // and the released count is raised by the test, which lets held requests go in order of
    // arrival.
    std::atomic<int> callsSeen{0}, callsReleased{0}, pingsSeen{0}, pingsReleased{0};
    // Read only once a call has been released, so a test may set it at any time before that.
    std::atomic<int> callCode{0};
    // Guards pingPaths, which the server's handlers fill while the test's own thread reads it.
    std::mutex mutex;
    std::vector<std::string> pingPaths;
    std::atomic<bool> closing{false};
    std::unique_ptr<testsupport::LoopbackHttpServer> server;

    HoldingPeer() {
        server = std::make_unique<testsupport::LoopbackHttpServer>([this](httplib::Server& s) {
            // One request per connection, so a held request never has a later one waiting behind
            // it on the same connection.
            s.set_keep_alive_max_count(1);
            auto hold = [this](std::atomic<int>& seen, std::atomic<int>& released) {
                // Gives each request its place in the queue: the first gets index 0 and goes on
                // once released reaches 1. Counting before waiting is what lets a test see that a
                // request has arrived and is being held.
                const int index = seen++;
                while (released <= index && !closing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            };
            auto handler = [this, hold](const httplib::Request& req, httplib::Response& res) {
                // Checked before the tenant prefix, because a probe whose path also starts with it
                // would otherwise be held and the service would never finish starting.
                if (req.path.find("/Misc/GetServerTime") != std::string::npos) {
                    res.set_content(R"({"d":{"ErrorCode":0,"Result":"1700000000000"}})", "application/json");
                } else if (req.path.rfind("/tenant/", 0) == 0) {
                    hold(callsSeen, callsReleased);
                    // The code is loaded after the hold, so this is its value at the time of
                    // release, not of arrival.
                    res.set_content(R"({"d":{"ErrorCode":)" + std::to_string(callCode.load()) + R"(,"Result":1}})",
                                    "application/json");
                } else {
                    {
                        // The lock covers only the push. If it were kept during the hold, a test
                        // could not read the paths while a fetch is waiting.
                        std::lock_guard lock(mutex);
                        pingPaths.push_back(req.path);
                    }
                    hold(pingsSeen, pingsReleased);
                    res.set_content("ok", "text/plain");
                }
            };
            s.Get(R"(/.*)", handler);
            s.Post(R"(/.*)", handler);
        });
    }
    ~HoldingPeer() {
        // Lets waiting handlers out of their loop before the server is torn down, since no test
        // will release them any more.
        closing = true;
        server.reset();
    }
    std::string url(const std::string& path = "") const { return server->url(path); }
};

// A started service with its rig and peer, ready for a test to send calls. The order of the
// members matters: params asks the peer for its URL, so the peer has to be built first.
struct Watched {
    WebServiceRig rig;
    HoldingPeer peer;
    std::shared_ptr<CommonService> service = std::make_shared<CommonService>();
    std::vector<std::string> events;
    std::shared_ptr<ServiceParams> params = WebServiceRig::params(peer.url(), "tenant");

    explicit Watched(bool crossdomain = true) {
        if (crossdomain) params->setData(ServiceParams::CROSSDOMAIN_URL, peer.url("/crossdomain.xml"));
        // Attached before initialize so that no report is missed. It records only losses and
        // connection checks, which leaves events empty after a normal start.
        listenTo(*service, events);
        bool initiated = false;
        service->addEventListener(NetworkManagerEvent::NETWORK_MANAGER_INITIATED, [&](platform::events::Event&) { initiated = true; });
        service->initialize(true, 0, params);
        EXPECT_TRUE(rig.runUntil([&] { return initiated; }));
        // The listener refers to a local variable of this constructor, so it has to go before the
        // constructor returns.
        service->removeEventListeners(NetworkManagerEvent::NETWORK_MANAGER_INITIATED);
        EXPECT_TRUE(BaseNetworkService::watchdog()->active());
    }
    ~Watched() {
        // Frees the held requests first. The destroy then runs in the destructor body, while the
        // events vector that the listeners write to still exists.
        peer.closing = true;
        service->destroy();
    }
    // Static, so that a test can record the events of a service of its own. The listeners keep a
    // reference to the vector, which must outlive their use.
    static void listenTo(IBaseNetworkService& s, std::vector<std::string>& into) {
        for (auto type : {NetworkManagerEvent::CONNECTION_LOST, NetworkManagerEvent::CHECK_CONNECTION})
            s.addEventListener(type, [&into](platform::events::Event& e) { into.push_back(e.type() + " " + e.data().dump()); });
    }
    // Sends a call with a callback on the service; true once it has been answered.
    std::shared_ptr<bool> send(const std::string& path = "Misc/Ping", IBaseNetworkService* on = nullptr) {
        // Shared with the callback, so a test may ignore the returned pointer and the callback
        // still has a valid flag to set.
        auto done = std::make_shared<bool>(false);
        (on ? *on : *service)
            .executeCall(std::make_shared<AbstractPlatformNetworkCall>(path, CallParams{}, makeCallBack([done](const CallResultPtr&) {
                                                                           *done = true;
                                                                       })));
        return done;
    }
    // Lets the next test fetch answer and waits for its report.
    void answerPing() {
        // Taken before the release, so that only a report that comes after it ends the wait.
        const size_t before = events.size();
        ++peer.pingsReleased;
        EXPECT_TRUE(rig.runUntil([&] { return events.size() > before; }));
    }
    // The count runs over the whole life of the peer: waiting for the second fetch means passing
    // 2, not 1 again.
    void waitForPing(int n) { EXPECT_TRUE(rig.runUntil([&] { return peer.pingsSeen >= n; })); }
};

// The tests compare the dumped text, so the order of the members in these strings matters as well
// as their values.
const std::string HIGH = R"(checkConnection {"quality":"high"})";
const std::string LOW = R"(checkConnection {"quality":"low"})";
const std::string BAD = R"(checkConnection {"quality":"bad"})";
const std::string LOST = R"(connectionLost {"status":"timeout","quality":"bad"})";
const std::string LOST_UNKNOWN = R"(connectionLost {"status":"timeout","call":"unknown","quality":"bad"})";

}  // namespace

// An answered call is no longer watched, so two full periods of 60 s pass without a test fetch or
// an event.
TEST(WebServiceWatchdog, ACallAnsweredInTimeCausesNoTest) {
    Watched w;
    auto done = w.send();
    ++w.peer.callsReleased;
    ASSERT_TRUE(w.rig.runUntil([&] { return *done; }));
    w.rig.advance(60000);
    w.rig.advance(60000);
    w.rig.settle(50);
    EXPECT_EQ(w.peer.pingsSeen.load(), 0);
    EXPECT_TRUE(w.events.empty());
}

// The second period starts when the test is answered, not when it was sent. The call leaves at 0
// s, is tested at 60 s and answered at 67 s, so the next time-out falls at 127 s.
TEST(WebServiceWatchdog, AnAnsweredTestGivesOneMorePeriodThenTheLossIsReported) {
    Watched w;
    w.send();
    w.rig.advance(59999);
    w.rig.settle(30);
    EXPECT_EQ(w.peer.pingsSeen.load(), 0);
    w.rig.advance(1);  // 60 s: the first test
    w.waitForPing(1);
    w.rig.advance(5000);
    w.rig.advance(2000);
    w.answerPing();  // answered after 7 s
    EXPECT_EQ(w.events, (std::vector<std::string>{HIGH}));
    w.rig.advance(59999);
    w.rig.settle(30);
    EXPECT_EQ(w.peer.pingsSeen.load(), 1);
    w.rig.advance(1);  // the second time-out in a row: tested and reported whatever the test finds
    w.waitForPing(2);
    w.answerPing();
    EXPECT_EQ(w.events, (std::vector<std::string>{HIGH, LOST, HIGH}));
}

// Together with the test above this gives the scale: an answer after 7 s is high and one after 12
// s low, while a test still open at 15 s is bad.
TEST(WebServiceWatchdog, TestsAreGradedByHowLongTheyTake) {
    {
        Watched w;
        w.send();
        w.rig.advance(60000);
        w.waitForPing(1);
        w.rig.advance(5000);
        w.rig.advance(5000);
        w.rig.advance(2000);
        w.answerPing();  // after 12 s
        EXPECT_EQ(w.events, (std::vector<std::string>{LOW}));
    }
    {
        Watched w;
        w.send();
        w.rig.advance(60000);
        w.waitForPing(1);
        w.rig.advance(5000);
        w.rig.advance(5000);
        w.rig.advance(5000);  // unanswered after 15 s
        // Raised by the clock alone: the fetch is never released here, so the test reports its own
        // failure and the loss of the waiting call at 15 s.
        EXPECT_EQ(w.events, (std::vector<std::string>{LOST, BAD, LOST_UNKNOWN}));
    }
}

// Two calls leave together and one is answered after the first time-out. The other then times out
// at the next 60 s as if for the first time, so it gets a test and no loss.
TEST(WebServiceWatchdog, ACompletionBetweenTwoTimeOutsResetsTheTries) {
    Watched w;
    w.send();
    auto second = w.send();
    w.rig.advance(60000);
    w.waitForPing(1);
    w.answerPing();
    ++w.peer.callsReleased;  // one of the two is answered: the tries start again
    ASSERT_TRUE(w.rig.runUntil([&] { return w.peer.callsSeen >= 2; }));
    // The answer has to reach the service before the clock moves on, or the second time-out would
    // still count as one in a row.
    w.rig.settle(50);
    w.rig.advance(60000);
    w.waitForPing(2);
    w.answerPing();
    EXPECT_EQ(w.events, (std::vector<std::string>{HIGH, HIGH}));  // waited again, nothing lost
}

// Both calls are registered at the same clock reading. If the watchdog told calls apart by time
// alone, the answer to one would end the watch on the other and no test would follow.
TEST(WebServiceWatchdog, ACallRegisteredInTheSameMillisecondIsStillWatched) {
    Watched w;
    auto first = w.send();
    auto second = w.send();
    ASSERT_TRUE(w.rig.runUntil([&] { return w.peer.callsSeen >= 2; }));
    ++w.peer.callsReleased;  // one of them is answered while the clock stands still
    // Either call may have reached the peer first, so the test accepts whichever gets the answer.
    ASSERT_TRUE(w.rig.runUntil([&] { return *first || *second; }));
    w.rig.advance(60000);
    w.waitForPing(1);
    w.answerPing();
    EXPECT_EQ(w.events, (std::vector<std::string>{HIGH}));
}

TEST(WebServiceWatchdog, TheTestUrlComesFromTheSettings) {
    {
        Watched w;  // "crossdomainUrl" set
        EXPECT_EQ(BaseNetworkService::watchdog()->testUrl(), w.peer.url("/crossdomain.xml"));
        w.send();
        w.rig.advance(60000);
        w.waitForPing(1);
        // Declared after w, so the lock is released before w is torn down.
        std::lock_guard lock(w.peer.mutex);
        EXPECT_EQ(w.peer.pingPaths, (std::vector<std::string>{"/crossdomain.xml"}));
    }
    {
        // With no crossdomain URL set, the watchdog falls back to the address of the service
        // itself.
        Watched w(false);
        EXPECT_EQ(BaseNetworkService::watchdog()->testUrl(), w.peer.url());  // the common-service URL
    }
    {
        // Built by hand because the test URL has to be set before initialize, which Watched
        // already calls in its constructor.
        WebServiceRig rig;
        HoldingPeer peer;
        auto params = WebServiceRig::params(peer.url(), "tenant");
        params->setData(ServiceParams::TEST_URL, "http://example.com/");  // not loopback: refused, graded bad
        auto service = std::make_shared<CommonService>();
        std::vector<std::string> events;
        Watched::listenTo(*service, events);
        service->initialize(true, 0, params);
        ASSERT_TRUE(rig.runUntil([] { return BaseNetworkService::watchdog()->active(); }));
        EXPECT_EQ(BaseNetworkService::watchdog()->testUrl(), "http://example.com/");
        std::string quality;
        // The refusal needs no network, so both the callback and the event come before this call
        // returns.
        BaseNetworkService::watchdog()->checkConnection([&](const std::string& q) { quality = q; });
        EXPECT_EQ(quality, "bad");
        EXPECT_EQ(events, (std::vector<std::string>{BAD}));
        peer.closing = true;
        service->destroy();
    }
}

// Here the loss comes from the answer and not from a time-out: code 101 raises it as soon as the
// call completes, without moving the clock.
TEST(WebServiceWatchdog, ASessionLossReachesTheListenersWithTheCallNamed) {
    Watched w;
    w.peer.callCode = 101;
    auto done = w.send("User/SaldorData/Save");
    ++w.peer.callsReleased;
    ASSERT_TRUE(w.rig.runUntil([&] { return *done; }));
    EXPECT_EQ(w.events,
              (std::vector<std::string>{R"(connectionLost {"status":"Session undefined","errorCode":101,"call":"User/SaldorData/Save"})"}));
}

TEST(WebServiceWatchdog, LossesGoToTheCallsOwnServiceAndAReplacedWatchdogIsGone) {
    Watched w;
    // A second service, started after the first: the process's watchdog is now its own.
    auto other = std::make_shared<CommonService>();
    std::vector<std::string> otherEvents;
    Watched::listenTo(*other, otherEvents);
    // Starting a second service replaces the watchdog of the whole process, so the check below
    // already asks the new one.
    other->initialize(true, 0, w.params);
    ASSERT_TRUE(w.rig.runUntil([] { return BaseNetworkService::watchdog()->active(); }));
    w.send();  // a call of the first service, watched by the second's watchdog
    w.rig.advance(60000);
    w.waitForPing(1);
    // Three steps of 5 s bring the open test to 15 s, where it is graded bad and the loss is
    // reported to the service that sent the call.
    for (int tick = 0; tick < 3; ++tick) w.rig.advance(5000);
    EXPECT_EQ(w.events, (std::vector<std::string>{LOST, BAD, LOST_UNKNOWN}));
    EXPECT_TRUE(otherEvents.empty());
    EXPECT_EQ(w.peer.pingsSeen.load(), 1) << "the replaced watchdog tests nothing";
    other->destroy();
}

// The log line must show that an id is set without showing its value, which is the text "tenant"
// given to the settings in Watched.
TEST(WebServiceWatchdog, FailedCallsAreLoggedWithoutTheTenantKey) {
    Watched w;
    w.peer.callCode = 352;
    w.params->setData(ServiceParams::START_SERVER_TIME, "1700000000000");
    platform::log::Capture log;
    auto done = w.send();
    ++w.peer.callsReleased;
    ASSERT_TRUE(w.rig.runUntil([&] { return *done; }));
    EXPECT_TRUE(log.contains("NETWORK CALL ERROR user:ann saldorId:(set) gameId:zintaro time:"));
    EXPECT_TRUE(log.contains("       Call:Misc/Ping Code:352 Description:"));
    // Goes through every captured entry, since the key could also turn up in a line other than the
    // two checked above.
    for (const auto& e : log.entries()) EXPECT_EQ(e.text.find("saldorId:tenant"), std::string::npos);
}

// Debug mode changes only what a time-out leads to: at 60 s the late call is logged with its name
// and limit, and neither a fetch nor an event follows.
TEST(WebServiceWatchdog, InDebugModeALateCallIsOnlyLogged) {
    Watched w;
    BaseNetworkService::watchdog()->setDebug(true);
    platform::log::Capture log;
    w.send();
    w.rig.advance(60000);
    w.rig.settle(30);
    EXPECT_TRUE(log.contains("Critical response delay for call Misc/Ping timeout: 60000"));
    EXPECT_EQ(w.peer.pingsSeen.load(), 0);
    EXPECT_TRUE(w.events.empty());
}
