// Web services against the reference server: probing the server clock,
// sending, batching and caching calls, losing them on destroy, detaching
// callbacks, authenticating and keeping the profile in step.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "WebServiceTestSupport.h"
#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/ServiceErrorCodes.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/calls/AbstractPlatformNetworkCall.h"
#include "core/networking/calls/GameDataGetNetworkCall.h"
#include "core/networking/calls/MiscGetServerTimeNetworkCall.h"
#include "core/networking/calls/PurchaseItemNetworkCall.h"
#include "core/networking/services/AssetService.h"
#include "core/networking/services/AuthService.h"
#include "core/networking/services/CommonService.h"
#include "platform/log/Log.h"
#include "support/LoopbackHttpServer.h"

using namespace core::networking;
using namespace core::networking::calls;
using namespace core::networking::services;
using platform::data::Value;
using testsupport::WebServiceRig;
using wstest::Results;
using wstest::started;

namespace {

// The events a service raised, as "type data".
std::shared_ptr<std::vector<std::string>> listen(IBaseNetworkService& service) {
    // The listeners share ownership of this vector, so it stays valid for as long as the service
    // holds them, even after the test drops its pointer.
    auto events = std::make_shared<std::vector<std::string>>();
    for (auto type : {NetworkManagerEvent::NETWORK_MANAGER_INITIATED, NetworkManagerEvent::CONNECTION_LOST,
                      NetworkManagerEvent::CHECK_CONNECTION, NetworkManagerEvent::SOCIAL_NETWORK_AUTH_COMPLETE,
                      NetworkManagerEvent::SOCIAL_NETWORK_AUTH_FAILED})
        service.addEventListener(type, [events](platform::events::Event& e) {
            // Null data adds nothing after the type. A successful start reads
            // networkManagerInitiated {"state":true}, a failed one just networkManagerInitiated,
            // so the tests tell the two apart by the text alone.
            events->push_back(e.type() + (e.data().isNull() ? "" : " " + e.data().dump()));
        });
    return events;
}


}  // namespace

// Follows one service from its first probe to its first answer, then lets further probe periods
// pass to show that none is sent.
TEST(WebServiceServerTime, TheFirstAnswerEndsTheProbingAndSetsTheServerClock) {
    WebServiceRig rig;
    rig.clock.set(2500);  // the app clock when the answer arrives
    wstest::Reference ref;
    auto service = std::make_shared<CommonService>();
    auto events = listen(*service);
    auto params = ref.params();
    service->initialize(true, 0, params);
    ASSERT_TRUE(rig.runUntil([&] { return !events->empty(); }));
    EXPECT_EQ(*events, (std::vector<std::string>{"networkManagerInitiated {\"state\":true}"}));
    // The stored value is the server time less the app clock. If the server says 1700000002500
    // while the app clock stands at 2500, then 1700000000000 is stored, and adding 2500 gives the
    // server time back.
    const int64_t start = std::stoll(params->getData(ServiceParams::START_SERVER_TIME).value());
    // Read later than the probe's answer, hence the tolerance of 5000 ms in the comparison below.
    const int64_t server = ref.server->platform().now();
    EXPECT_NEAR(double(start + 2500), double(server), 5000.0);  // server clock minus the app clock
    EXPECT_TRUE(BaseNetworkService::watchdog()->active());
    // Ten steps of 5 s are ten probe periods, yet the total of 50 s stays below the 60 s after
    // which the watchdog would test the connection.
    for (int i = 0; i < 10; ++i) rig.advance(5000);
    // The manual clock does not move the loopback traffic, so a stray probe needs some real time
    // to show up in the server's record.
    rig.settle(50);
    EXPECT_EQ(ref.requestsOf("Misc/GetServerTime").size(), 1u);
    service->destroy();
}

// Takes a missing URL and one that is not loopback through the same steps. Nothing here runs the
// rig before the event is checked, so the failure must be raised inside initialize itself.
TEST(WebServiceServerTime, WithoutAServiceURLTheFirstProbeFailsWithinInitialize) {
    WebServiceRig rig;
    for (const std::string url : {"", "http://example.com/api"}) {
        platform::log::Capture log;
        auto service = std::make_shared<CommonService>();
        auto events = listen(*service);
        auto params = WebServiceRig::params(url);
        // Replaces the rig's settings with a default-constructed object, so that this case starts
        // with no URL set by the test instead of one set to empty text.
        if (url.empty()) params = std::make_shared<ServiceParams>();
        service->initialize(true, 0, params);
        EXPECT_EQ(*events, (std::vector<std::string>{"networkManagerInitiated"})) << url;
        EXPECT_EQ(log.count("web service off: "), 1u) << url;
        EXPECT_FALSE(BaseNetworkService::watchdog()->active());
        // One full probe period, in which a service still probing would raise a second event or
        // send again.
        rig.advance(5000);
        EXPECT_EQ(events->size(), 1u) << "no further probe";
        Results r;
        service->gameData().callGameDataGet(false, "levels", "version", r.callback());
        ASSERT_EQ(r.got.size(), 1u);
        // An enabled service that cannot send still hands the callback a result object with an
        // error code. A disabled or destroyed one hands it null instead.
        EXPECT_EQ(r.got[0]->ErrorCode, 99999);  // unsent
        service->destroy();
    }
}

// The first probe leaves within initialize and one more follows on each 5 s tick. Thirty ticks
// therefore make 31 probes and 150 s, and the last tick also reports the loss.
TEST(WebServiceServerTime, ASilentServerGets31ProbesOver150SecondsThenTheSessionIsLost) {
    WebServiceRig rig;
    // A peer that takes connections and never answers.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind lets the system pick a free one. The getsockname call
    // below reads the chosen port back for the URL.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Nothing ever calls accept: the system completes the connections and keeps them in this
    // queue. A length of 64 leaves room for all 31 probes.
    ASSERT_EQ(::listen(fd, 64), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));

    auto service = std::make_shared<CommonService>();
    auto events = listen(*service);
    service->initialize(true, 0, WebServiceRig::params(url));
    EXPECT_EQ(service->activeCalls(), 1u);
    // Unanswered probes are not given up when the next one starts, so they add up: 2 in flight
    // after tick 1 and 31 after tick 30. The event list must stay empty up to tick 29.
    for (int tick = 1; tick <= 30; ++tick) {
        rig.advance(5000);
        EXPECT_EQ(service->activeCalls(), size_t(tick + 1)) << "one more probe in flight";
        EXPECT_EQ(events->empty(), tick < 30) << tick;
    }
    EXPECT_EQ(*events, (std::vector<std::string>{"connectionLost"}));
    // Once the loss is reported the probing is over, so another period leaves the count at 31.
    rig.advance(5000);
    EXPECT_EQ(service->activeCalls(), 31u);
    service->destroy();  // every probe still in flight ends with null
    ::close(fd);
}

// Takes one service through a plain call, a repeat answered from the cache, an empty flush and a
// real one. The parts build on each other: the cache holds the first answer, and the flush results
// gather in one list.
TEST(WebServiceServices, CallsAreSentCachedAndBatched) {
    WebServiceRig rig;
    wstest::Reference ref;
    auto service = started(rig, ref);
    Results first, second;
    service->gameData().callGameDataGet(false, "levels", "version", first.callback());
    ASSERT_TRUE(rig.runUntil([&] { return !first.got.empty(); }));
    EXPECT_EQ(first.got[0]->ErrorCode, 0);
    EXPECT_EQ(first.got[0]->Result, Value::map({{"Key", "version"}, {"Value", "7"}}));
    // Starts after the first call, so the cache message looked for below can only come from the
    // repeat.
    platform::log::Capture log;
    service->gameData().callGameDataGet(false, "levels", "version", second.callback());
    ASSERT_EQ(second.got.size(), 1u) << "answered at once from the cache";
    // Compares pointers, not contents: a cache hit hands out the stored object, so callers share
    // it and one that changed it would change it for the others.
    EXPECT_EQ(second.got[0], first.got[0]);  // the very same result object
    EXPECT_TRUE(log.contains("NETWORK INFO: Using cached data for GameData/Get"));
    EXPECT_EQ(ref.requestsOf("GameData/Get").size(), 1u);

    // Nothing queued: the flush callback gets null at once.
    Results flushed;
    EXPECT_FALSE(service->ifBatchHasCalls());
    service->flushBatch(flushed.callback());
    EXPECT_EQ(flushed.got, (std::vector<CallResultPtr>{nullptr}));

    // A queued call goes out with the next flush; the page purchase is never queued.
    Results queued, purchase;
    // Asks for a key other than the one cached above, so the answer has to come from the server by
    // way of the batch.
    service->gameData().callGameDataGet(true, "levels", "count", queued.callback());
    // This call is marked non-batchable, so batchCall runs it at once and logs a warning. The
    // batch that ifBatchHasCalls reports below is the game-data call alone.
    service->batchCall(std::make_shared<PurchaseItemNetworkCall>("pack", "", purchase.callback()));
    EXPECT_TRUE(log.contains("NETWORK WARNING: Network call purchaseItem marked as non-batchable. Executing instead."));
    EXPECT_TRUE(service->ifBatchHasCalls());
    // The service was started with a flush period of 0, so the queued call must still be waiting
    // after this pause.
    rig.settle(100);
    EXPECT_TRUE(queued.got.empty());
    service->flushBatch(flushed.callback());
    // The list already holds the null from the empty flush, so a size of 2 means that the second
    // flush has been answered too.
    ASSERT_TRUE(rig.runUntil([&] { return !queued.got.empty() && flushed.got.size() == 2; }));
    EXPECT_EQ(queued.got[0]->Result, Value::map({{"Key", "count"}, {"Value", "25"}}));
    EXPECT_EQ(ref.requestsOf("Misc/BatchExecute").size(), 1u);
    EXPECT_TRUE(purchase.got.size() == 1 && purchase.got[0] == nullptr);  // no hosting page
    service->destroy();
}

// Brackets the flush moment to the millisecond: nothing has come back at 1999 ms, and the batch
// leaves at 2000 ms without any call to flushBatch.
TEST(WebServiceServices, TheFlushTimerSendsTheBatch) {
    WebServiceRig rig;
    wstest::Reference ref;
    // The last argument is the flush period in seconds, while the rig's clock is moved in
    // milliseconds.
    auto service = wstest::started(rig, ref, nullptr, 2);
    Results r;
    service->gameData().callGameDataGet(true, "levels", "version", r.callback());
    rig.advance(1999);
    rig.settle(50);
    EXPECT_TRUE(r.got.empty());
    rig.advance(1);
    ASSERT_TRUE(rig.runUntil([&] { return !r.got.empty(); }));
    EXPECT_EQ(r.got[0]->ErrorCode, 0);
    service->destroy();
}

// Makes the same call three times against a server whose first answer carries code 100. Two
// requests result: the failed one and its repeat, with the third call served from the cache.
TEST(WebServiceServices, OnlySuccessesAreServedAgain) {
    WebServiceRig rig;
    wstest::Reference ref({{"GameData/Get", 1, "code", 0, 100}});
    auto service = started(rig, ref);
    Results r;
    for (int i = 0; i < 3; ++i) {
        service->gameData().callGameDataGet(false, "levels", "version", r.callback());
        // Each call must be answered before the next one starts, otherwise the next would find
        // nothing in the cache and the request count would say nothing about it.
        ASSERT_TRUE(rig.runUntil([&] { return r.got.size() == size_t(i + 1); }));
    }
    EXPECT_EQ(r.got[0]->ErrorCode, 100);
    EXPECT_EQ(r.got[1]->ErrorCode, 0);   // the failure was not cached: sent again
    EXPECT_EQ(r.got[2], r.got[1]);       // the success was
    EXPECT_EQ(ref.requestsOf("GameData/Get").size(), 2u);
    service->destroy();
}

// Destroys the service while one call waits for a slow answer and another sits in the batch. The
// first callback gets null, the second is never called.
TEST(WebServiceServices, DestroyEndsCallsInFlightWithNullAndDropsQueuedOnes) {
    WebServiceRig rig;
    wstest::Reference ref({{"GameData/Get", 1, "slow", 400, 0}});
    auto service = started(rig, ref);
    Results inFlight, queued;
    service->gameData().callGameDataGet(false, "levels", "version", inFlight.callback());
    service->gameData().callGameDataGet(true, "levels", "count", queued.callback());
    // The server holds its answer for 400 ms and nothing runs the rig in between, so the call is
    // still in flight here. The null must arrive before destroy returns.
    service->destroy();
    EXPECT_EQ(inFlight.got, (std::vector<CallResultPtr>{nullptr}));
    EXPECT_TRUE(queued.got.empty());
    EXPECT_EQ(BaseNetworkService::watchdog(), nullptr);
    // Longer than the 400 ms delay, so the late answer has had time to come in and a second call
    // of the callback would show.
    rig.settle(600);  // the late answer reaches nobody
    EXPECT_EQ(inFlight.got.size(), 1u);
    // A destroyed service sends nothing more.
    service->gameData().callGameDataGet(false, "levels", "version", inFlight.callback());
    EXPECT_EQ(inFlight.got.size(), 2u);
    // The callback is still called, with null and before the call returns, so a caller never waits
    // on a destroyed service.
    EXPECT_EQ(inFlight.got[1], nullptr);
}

// Detaches the callback while the answer is held back for 200 ms, then shows that the answer still
// reaches the cache and serves the next caller.
TEST(WebServiceServices, RemovedCallbacksAreNotCalledButTheirResultsAreCached) {
    WebServiceRig rig;
    wstest::Reference ref({{"GameData/Get", 1, "slow", 200, 0}});
    auto service = started(rig, ref);
    Results detached, later;
    // Kept in a variable because removeCallBack has to be given the same callback the call
    // carries. Each use of callback() makes a new one, which is why the removal of a fresh one
    // below matches nothing.
    CallBack cb = detached.callback();
    service->gameData().callGameDataGet(false, "levels", "version", cb);
    service->removeCallBack(cb);
    service->removeCallBack(later.callback());  // carried by no call: nothing
    // The request is still waiting for its answer, but a call without its callback no longer
    // counts as active.
    EXPECT_EQ(service->activeCalls(), 0u);
    ASSERT_TRUE(rig.runUntil([&] { return service->cache().size() == 2; }));  // the probe and the detached call
    EXPECT_TRUE(detached.got.empty());
    service->gameData().callGameDataGet(false, "levels", "version", later.callback());
    ASSERT_EQ(later.got.size(), 1u);
    EXPECT_EQ(later.got[0]->ErrorCode, 0);
    service->destroy();
}

// Covers both ways of being disabled: never initialised, and initialised with false as the first
// argument.
TEST(WebServiceServices, ADisabledServiceAnswersNullAndSendsNothing) {
    WebServiceRig rig;
    wstest::Reference ref;
    for (bool initialised : {false, true}) {
        auto service = std::make_shared<CommonService>();
        if (initialised) service->initialize(false, 0, ref.params());
        Results r;
        service->gameData().callGameDataGet(false, "levels", "version", r.callback());
        EXPECT_EQ(r.got, (std::vector<CallResultPtr>{nullptr}));
        // A disabled service does not hold a batched call back either: its callback has been
        // called by the time the flush returns, which brings the count to 2.
        service->gameData().callGameDataGet(true, "levels", "count", r.callback());
        Results flush;
        service->flushBatch(flush.callback());
        EXPECT_EQ(r.got.size(), 2u);
        EXPECT_EQ(flush.got, (std::vector<CallResultPtr>{nullptr}));
        service->destroy();
    }
    rig.settle(50);
    // Zero requests in total means that not even the server-time probe went out for the service
    // initialised as disabled.
    EXPECT_EQ(ref.requestCount(), 0u);
}

TEST(WebServiceAuth, AnAuthTokenBecomesEveryHoldersTokenAndASecondAuthIsCached) {
    WebServiceRig rig;
    wstest::Reference ref;
    auto service = std::make_shared<AuthService>();
    auto events = listen(*service);
    auto params = ref.params();
    params->setData(ServiceParams::FB_APP_ACCESSTOKEN, "carol");
    service->initialize(true, 0, params);
    ASSERT_TRUE(rig.runUntil([&] { return !events->empty(); }));
    // Drops the start event, so the wait after the next call can only be ended by the outcome of
    // the authentication.
    events->clear();
    service->authentiticate();
    ASSERT_TRUE(rig.runUntil([&] { return !events->empty(); }));
    EXPECT_EQ(*events, (std::vector<std::string>{"socialNetworkAuthComplete"}));
    // The service writes the token into the ServiceParams object it was given. Whoever shares that
    // object, like the test here, sees the new token without being told.
    const auto token = params->getData(ServiceParams::USER_AUTH_TOKEN);
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(token->rfind("session-", 0), 0u);
    service->authentiticate();
    EXPECT_EQ(events->size(), 2u) << "answered from the cache at once";
    EXPECT_EQ(ref.requestsOf("User/Authenticate").size(), 1u);
    service->destroy();
}

// Shows the two forms of the failure event: with an error code when the server refused, and
// without data when the call ended with null.
TEST(WebServiceAuth, FailuresAreReported) {
    WebServiceRig rig;
    wstest::Reference ref({{"User/Authenticate", 1, "code", 0, 200}});
    auto service = std::make_shared<AuthService>();
    auto events = listen(*service);
    service->initialize(true, 0, ref.params());
    ASSERT_TRUE(rig.runUntil([&] { return !events->empty(); }));
    events->clear();
    service->authentiticate();
    ASSERT_TRUE(rig.runUntil([&] { return !events->empty(); }));
    EXPECT_EQ(*events, (std::vector<std::string>{"socialNetworkAuthFailed {\"errorCode\":200}"}));
    service->destroy();
    // Never initialised, so the call ends with null inside authentiticate and the event is there
    // without running the rig.
    auto disabled = std::make_shared<AuthService>();
    auto disabledEvents = listen(*disabled);
    disabled->authentiticate();
    EXPECT_EQ(*disabledEvents, (std::vector<std::string>{"socialNetworkAuthFailed"}));  // no result: no data
    auto asset = std::make_shared<AssetService>();  // an empty service: it sends and destroys like any
    Results r;
    asset->executeCall(std::make_shared<MiscGetServerTimeNetworkCall>(r.callback()));
    EXPECT_EQ(r.got, (std::vector<CallResultPtr>{nullptr}));
    asset->destroy();
}

namespace {

// The page's "GetUserInfo" answer, as a call completes with it.
class UserInfoCall : public AbstractNetworkCall {
public:
    UserInfoCall(const std::string& user, Value profile)
        : AbstractNetworkCall("GetUserInfo", CallParams{{"userID", user}}, makeCallBack([](const CallResultPtr&) {}), false),
          _profile(std::move(profile)) {}

protected:
    // Completes the call on the spot with the given profile and no network. Going through stop
    // makes the service see it like any finished call, which is what sets off the profile sync.
    void executeInternal() override {
        auto result = std::make_shared<entities::PlatformCallResult>();
        result->Result = _profile;
        stop(result);
    }

private:
    Value _profile;
};

}  // namespace

// Each case gets a fresh server and service. The finished GetUserInfo call makes the service fetch
// the stored record with User/Details/GetList, merge the page profile into it and send
// User/Details/Save only if something differs.
TEST(WebServiceProfileSync, MergesThePageProfileIntoTheStoredOneAndSavesOnlyChanges) {
    const Value stored = Value::map({{"Login", "ann"}, {"FullName", "Ann Lee"}, {"FirstName", "Ann"}, {"LastName", "Lee"},
                                     {"Gender", "f"}, {"Birthday", "1990-01-01"}, {"Email", "ann@example.com"},
                                     {"SubscriptionFlag", 1}, {"City", "Oslo"}, {"State", Value()}, {"Country", "NO"}});
    // The same place as in the stored record, with a null state on both sides. Cases that are not
    // about the location pass it along, because leaving it out would itself count as a change.
    const Value located = Value::map({{"city", "Oslo"}, {"state", Value()}});
    struct Case {
        std::string name;
        Value profile;
        bool saved;
        Value expect;  // members of the saved record that must hold
    };
    // The country comes from the locale: nb_NO gives NO and it_IT gives IT, while nb_NO_x has one
    // part too many and gives null. A missing email keeps the stored one, but a missing location
    // clears the city.
    for (const Case& c : std::vector<Case>{
             {"unchanged", Value::map({{"name", "Ann Lee"}, {"email", "ann@example.com"}, {"current_location", located}, {"locale", "nb_NO"}}),
              false, Value()},
             {"empty values count as absent",
              Value::map({{"name", ""}, {"email", ""}, {"current_location", located}, {"locale", "nb_NO"}}), false, Value()},
             {"no email keeps the stored consent",
              Value::map({{"current_location", located}, {"locale", "nb_NO"}}), false, Value()},
             {"a new email", Value::map({{"email", "new@example.com"}, {"current_location", located}, {"locale", "nb_NO"}}), true,
              Value::map({{"Email", "new@example.com"}, {"SubscriptionFlag", 1}, {"FullName", "Ann Lee"}, {"Username", "Ann Lee"}})},
             {"a move", Value::map({{"current_location", Value::map({{"city", "Rome"}, {"state", "RM"}})}, {"locale", "it_IT"}}), true,
              Value::map({{"City", "Rome"}, {"State", "RM"}, {"Country", "IT"}, {"Email", "ann@example.com"}})},
             {"no location clears it", Value::map({{"locale", "nb_NO"}}), true, Value::map({{"City", Value()}, {"Country", "NO"}})},
             {"an odd locale", Value::map({{"current_location", located}, {"locale", "nb_NO_x"}}), true, Value::map({{"Country", Value()}})},
         }) {
        WebServiceRig rig;
        wstest::Reference ref;
        // The record has to be in place before the user-info call below, since that call leads to
        // the fetch of it.
        ref.server->platform().setDetails("ann", stored);
        auto service = started(rig, ref);
        service->executeCall(std::make_shared<UserInfoCall>("ann", c.profile));
        ASSERT_TRUE(rig.runUntil([&] { return ref.requestsOf("User/Details/GetList").size() == 1; })) << c.name;
        // When no save is expected there is nothing to wait for, so 150 ms give a wrong one time
        // to arrive. The other cases wait for the save itself on the next line.
        rig.settle(c.saved ? 0 : 150);
        if (c.saved) ASSERT_TRUE(rig.runUntil([&] { return ref.requestsOf("User/Details/Save").size() == 1; })) << c.name;
        const auto saves = ref.requestsOf("User/Details/Save");
        EXPECT_EQ(saves.size(), c.saved ? 1u : 0u) << c.name;
        // The count above is only an EXPECT, so the test goes on when it fails. The check for an
        // empty list keeps saves[0] from reading past the end.
        if (c.saved && !saves.empty()) {
            EXPECT_TRUE(saves[0]["applied"].isTrue()) << c.name << " " << saves[0].dump();
            ref.server->platform();
            for (const auto& [member, value] : c.expect.asMap()) {
                std::string param = member;
                // Record members start with a capital and the request parameters with a small
                // letter, so FullName is looked up as fullName.
                param[0] = char(std::tolower(param[0]));
                if (member == "Username") param = "username";
                EXPECT_EQ(saves[0]["params"][param], value) << c.name << " " << member;
            }
        }
        // Once per service: a second answer changes nothing.
        service->executeCall(std::make_shared<UserInfoCall>("ann", Value::map({{"email", "third@example.com"}})));
        rig.settle(100);
        EXPECT_EQ(ref.requestsOf("User/Details/GetList").size(), 1u) << c.name;
        // Another user's answer does not start it.
        service->destroy();
    }
}
