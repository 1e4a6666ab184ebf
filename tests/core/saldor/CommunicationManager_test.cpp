// The page bridge against a scripted hosting page (and without one, as on a
// device): handshake, configuration request, the data requests and the
// routing of the page's answers.
#include "core/saldor/CommunicationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/saldor/CommunicationEvent.h"
#include "core/saldor/requests/GameLoadedRequest.h"
#include "core/saldor/requests/GetPurchasableUnits.h"
#include "core/saldor/requests/GetUserBalanceRequest.h"
#include "core/saldor/requests/InitializeJSRequest.h"
#include "core/saldor/requests/LoadDataRequest.h"
#include "core/saldor/requests/RequestEvent.h"
#include "platform/crypto/Md5.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"
#include "support/FakePageBridge.h"

using namespace core::saldor;
using namespace core::saldor::requests;
using platform::data::Value;
using testsupport::FakePageBridge;

namespace {

// The tests share a hand-moved clock, so expiry times pass without waiting, and a log of the
// events the manager raised. The page has to be set up before initialize(), since its answers can
// arrive inside that call.
class SaldorBridge : public ::testing::Test {
protected:
    void SetUp() override { platform::runtime::LoopQueue::setMain(&loop); }
    void TearDown() override {
        // The manager goes first, while the loop it may have timers on is still the main one.
        manager.reset();
        platform::runtime::LoopQueue::setMain(nullptr);
    }

    void advance(int64_t ms) {
        // The clock moves before the loop turn, so timers that have fallen due by then fire in
        // this call.
        clock.advance(ms);
        loop.runTurn();
    }

    // A manager whose event log records the events it raises, in order.
    CommunicationManager& make(const Value& configurationParams = {}, uint32_t expiry = 2000,
                               const std::string& secret = "") {
        manager = std::make_unique<CommunicationManager>(expiry, secret, configurationParams, nullptr);
        for (auto type : {CommunicationEvent::ON_COMMUNICATION_INITIALIZED, CommunicationEvent::ON_REQUEST_COMPLETED}) {
            manager->addEventListener(type, [this](platform::events::Event& e) {
                // An event without data is logged as its bare type; one with data gets a colon and
                // the data, which for a completed request is its id.
                events.push_back(e.type() + (e.data().isNull() ? "" : ":" + e.data().str()));
                pendingAtEvent.push_back(manager->requests().size());
            });
        }
        return *manager;
    }

    // A manager whose page finished the handshake with these page events.
    CommunicationManager& protocolOn(FakePageBridge& page, const std::string& pageEvents, const std::string& secret = "") {
        // The page answers inside initialize(), so the manager is ready when this returns. The
        // page's call log is cleared, but the events of the handshake stay in the fixture's log,
        // and a test that compares events has to clear them itself.
        page.speakProtocol("events=" + pageEvents);
        auto& m = make({}, 2000, secret);
        m.initialize();
        page.clearCalls();
        return m;
    }

    platform::runtime::ManualClock clock;
    platform::runtime::LoopQueue loop{&clock};
    std::unique_ptr<CommunicationManager> manager;
    std::vector<std::string> events;
    std::vector<size_t> pendingAtEvent;
};

const std::string INITIALIZED(CommunicationEvent::ON_COMMUNICATION_INITIALIZED);
const std::string COMPLETED(CommunicationEvent::ON_REQUEST_COMPLETED);

}  // namespace

TEST_F(SaldorBridge, WithoutAPageTheManagerIsReadyWithinInitializeAndIgnoresRequests) {
    // Covers two situations: no bridge installed at all, and a bridge that reports no page. Both
    // must end the same way, inside initialize() and without a loop turn.
    for (bool installed : {false, true}) {
        FakePageBridge* page = installed ? new FakePageBridge(false) : nullptr;  // a bridge that says no page
        events.clear();
        auto& m = make();
        m.initialize();
        EXPECT_TRUE(m.inited());
        EXPECT_EQ(events, (std::vector<std::string>{INITIALIZED}));
        EXPECT_FALSE(m.configuration().saldorWithGameProtocol());
        EXPECT_EQ(m.configuration().language(), "en_US");
        std::vector<ICommunicationManager::RequestPtr> sent = {std::make_shared<LoadDataRequest>(),
                                                               std::make_shared<GetUserBalanceRequest>(),
                                                               std::make_shared<GetPurchasableUnits>()};
        bool anyCompleted = false;
        // Without a protocol the requests are neither listed nor completed, so a caller's callback
        // never runs. This differs from a page that speaks the protocol but has the feature
        // switched off, where the request completes during sendRequest.
        for (auto& r : sent) {
            r->setOnCompleted([&](ICommunicationRequest&) { anyCompleted = true; });
            m.sendRequest(r);
        }
        EXPECT_TRUE(m.requests().empty());
        EXPECT_FALSE(anyCompleted);
        EXPECT_EQ(events.size(), 1u);
        m.initialize();  // every call completes again
        EXPECT_EQ(events, (std::vector<std::string>{INITIALIZED, INITIALIZED}));
        if (page) {
            EXPECT_TRUE(page->calls().empty());
            delete page;
        }
    }
}

TEST_F(SaldorBridge, AProtocolPageIsAskedForItsConfigurationBeforeReady) {
    FakePageBridge page;
    // The id holds both kinds of quote, so it would break the scripts if it were pasted in
    // unescaped. In the expected text the double quote gets a backslash and the apostrophe does
    // not need one, as the literal stands in double quotes.
    page.setObjectId("player\"'1");
    // The answer is in query form with percent encoding: user%2Cdata stands for the list
    // user,data.
    page.speakProtocol("game_loaded_result&locale=de_DE&events=user%2Cdata&show_game_end=false&user_name=Ann");
    auto& m = make();
    m.initialize();
    EXPECT_TRUE(m.inited());
    // Ready from the configuration request's completion callback, which runs before its completion events.
    EXPECT_EQ(events, (std::vector<std::string>{INITIALIZED, COMPLETED + ":game_loaded", COMPLETED + ":InitializeJSRequest"}));
    EXPECT_TRUE(m.configuration().saldorWithGameProtocol());
    EXPECT_EQ(m.configuration().language(), "de_DE");
    EXPECT_TRUE(m.configuration().userIsRegistered());
    EXPECT_TRUE(m.configuration().isData());
    EXPECT_FALSE(m.configuration().isShowGameEnd());
    EXPECT_EQ(m.configuration().userName(), "Ann");
    EXPECT_EQ(page.posted(), (std::vector<std::string>{"event=game_loaded&callback=JsGameCallBack"}));
    EXPECT_TRUE(m.requests().empty());
    // Two scripts went in: the handshake's page function and the answer forwarder,
    // each naming the player element by a quoted literal.
    ASSERT_EQ(page.callsOf(InitializeJSRequest::APPEND_SCRIPT), 2u);
    EXPECT_EQ(InitializeJSRequest::pageInfoScript("player\"'1"),
              "function getQovPageInfofromPage(){document.getElementById(\"player\\\"'1\").QovPageInfoCallBack(typeof "
              "qovPage);}");
    EXPECT_EQ(page.calls()[2].args.at(0).str(), InitializeJSRequest::pageCallbackScript("player\"'1"));
    // The router now owns "HostGameCallBack".
    ASSERT_TRUE(page.hasPlayerFunction("HostGameCallBack"));
}

TEST_F(SaldorBridge, APageLocaleIsResolvedBeforeAnyoneReadsIt) {
    struct Case {
        std::string locale, language;
    };
    // de_AT falls back to German, de_DE. The other odd values end as en_US: an unknown language, a
    // path, a value with an encoded zero byte, and a language without a region.
    for (const Case& c : std::vector<Case>{{"fr_FR", "fr_FR"},
                                           {"de_AT", "de_DE"},
                                           {"xx_YY", "en_US"},
                                           {"..%2F..%2Fetc", "en_US"},
                                           {"en_US%00", "en_US"},
                                           {"it", "en_US"}}) {
        FakePageBridge page;
        page.speakProtocol("locale=" + c.locale);
        auto& m = make();
        m.initialize();
        EXPECT_EQ(m.configuration().language(), c.language) << c.locale;
    }
}

TEST_F(SaldorBridge, APageWithoutTheProtocolObjectEndsTheHandshakeAtOnce) {
    FakePageBridge page;
    // This is the text typeof gives for a missing object. It settles the handshake with no further
    // request, so one script has gone in, nothing is posted and no expiry timer is left running.
    page.answerHandshakeWith("undefined");
    auto& m = make();
    m.initialize();
    EXPECT_TRUE(m.inited());
    EXPECT_FALSE(m.configuration().saldorWithGameProtocol());
    EXPECT_TRUE(page.posted().empty());
    EXPECT_EQ(page.callsOf(InitializeJSRequest::APPEND_SCRIPT), 1u);
    EXPECT_EQ(loop.timerCount(), 0u);
    auto data = std::make_shared<LoadDataRequest>();
    m.sendRequest(data);
    EXPECT_FALSE(data->completed());  // the protocol is off: ignored
}

TEST_F(SaldorBridge, ASilentPageGetsFiveTriesOfTheExpiryTime) {
    FakePageBridge page;  // no handshake answer at all
    auto& m = make();
    m.initialize();
    EXPECT_FALSE(m.inited());
    EXPECT_EQ(m.requests().size(), 1u);
    // initialize() makes the first try and each of these four steps makes one more, giving five
    // calls at 8000 ms. The fifth try gets its full 2000 ms as well, so the manager gives up and
    // is ready at 10000 ms, not before.
    for (int i = 1; i <= 4; ++i) {
        advance(2000);
        EXPECT_FALSE(m.inited()) << i;
    }
    EXPECT_EQ(page.callsOf("getQovPageInfofromPage"), 5u);
    advance(1999);
    EXPECT_FALSE(m.inited());
    advance(1);
    EXPECT_TRUE(m.inited());
    EXPECT_EQ(page.callsOf("getQovPageInfofromPage"), 5u);
    EXPECT_FALSE(m.configuration().saldorWithGameProtocol());
    // A late answer reaches a completed request and is ignored.
    page.callPlayer("QovPageInfoCallBack", {Value("object")});
    EXPECT_FALSE(m.configuration().saldorWithGameProtocol());
    EXPECT_EQ(events, (std::vector<std::string>{INITIALIZED, COMPLETED + ":InitializeJSRequest"}));
}

TEST_F(SaldorBridge, AnUnansweredGameLoadedEndsAfterItsExpiryWithTheConfigurationAsItStood) {
    FakePageBridge page;
    // The handshake is answered at once, so the 500 ms run for the game_loaded request. When they
    // end, the locale passed in at construction is still in force and the protocol stays on.
    page.answerHandshakeWith("object");
    auto& m = make(Value::map({{"locale", "it_IT"}}), 500);
    m.initialize();
    EXPECT_FALSE(m.inited());
    advance(499);
    EXPECT_FALSE(m.inited());
    advance(1);
    EXPECT_TRUE(m.inited());
    EXPECT_EQ(m.configuration().language(), "it_IT");
    EXPECT_TRUE(m.configuration().saldorWithGameProtocol());
    // The request had given "HostGameCallBack" up; the router has it again.
    auto data = std::make_shared<LoadDataRequest>();
    // The page never sent its list of features, so data is switched on by hand; otherwise the
    // request would complete inside sendRequest without reaching the page.
    m.configuration().initializeFrom(Value::map({{"events", "data"}}));
    m.sendRequest(data);
    page.answerData("data_load_result", R"({"error_code":1})");
    EXPECT_TRUE(data->completed());
    EXPECT_EQ(data->responceError(), 1);
}


TEST_F(SaldorBridge, DataRequestsOfAFeatureThatIsOffCompleteInsideTheirSend) {
    FakePageBridge page;
    // The page offers user alone, so both the data and the store requests are off. Each completes
    // during its send, and nothing is posted.
    auto& m = protocolOn(page, "user");
    events.clear();
    pendingAtEvent.clear();
    std::vector<std::string> order;
    auto data = std::make_shared<LoadDataRequest>();
    // The callback runs before the request's own event, so code in the callback sees the result
    // ahead of the listeners.
    data->setOnCompleted([&](ICommunicationRequest& r) { order.push_back("callback:" + r.requestId()); });
    data->addEventListener(RequestEvent::ON_COMPLETED_REQUEST, [&](platform::events::Event&) { order.push_back("event"); });
    m.sendRequest(data);
    EXPECT_EQ(events, (std::vector<std::string>{COMPLETED + ":data_load"}));
    EXPECT_EQ(pendingAtEvent, (std::vector<size_t>{1u}));  // still listed while ON_REQUEST_COMPLETED runs
    EXPECT_TRUE(m.requests().empty());
    EXPECT_EQ(order, (std::vector<std::string>{"callback:data_load", "event"}));
    EXPECT_FALSE(data->successed());
    EXPECT_TRUE(page.posted().empty());
    EXPECT_EQ(m.getRequestById("data_load"), nullptr);
    for (ICommunicationManager::RequestPtr r : {ICommunicationManager::RequestPtr(std::make_shared<GetUserBalanceRequest>()),
                                                ICommunicationManager::RequestPtr(std::make_shared<GetPurchasableUnits>())}) {
        m.sendRequest(r);
        EXPECT_TRUE(r->completed()) << r->requestId();
    }
    EXPECT_TRUE(page.posted().empty());
}

TEST_F(SaldorBridge, SavedDataIsCheckedAgainstItsDigest) {
    const std::string secret = "shared";
    const std::string raw = "a%20b";
    // The digest covers the value still percent-encoded, joined to the secret with an underscore.
    // Hashing the decoded text, with its real blank, would not match.
    const std::string good = platform::crypto::Md5::hex(raw + "_" + secret);
    struct Case {
        std::string json;
        bool successed;
        std::optional<std::string> value;
        int error;
    };
    // A wrong digest still yields the decoded value, but successed() is false, so a caller has to
    // check that before it uses the value. With an error code the value is not read at all. A
    // missing value, a missing result and text that is not JSON all complete the request without
    // success and with error 0.
    for (const Case& c : std::vector<Case>{
             {R"({"error_code":0,"result":{"value":"a%20b","hash":")" + good + R"("}})", true, "a b", 0},
             {R"({"result":{"value":"a%20b","hash":")" + good + R"("}})", true, "a b", 0},  // no code counts as 0
             {R"({"error_code":0,"result":{"value":"a%20b","hash":"0123"}})", false, "a b", 0},
             {R"({"error_code":5,"error_message":"no","result":{"value":"a%20b","hash":")" + good + R"("}})", false,
              std::nullopt, 5},
             {R"({"error_code":0,"result":{"hash":")" + good + R"("}})", false, std::nullopt, 0},
             {R"({"error_code":0})", false, std::nullopt, 0},
             {"not json", false, std::nullopt, 0},
         }) {
        FakePageBridge page;
        auto& m = protocolOn(page, "data", secret);
        auto request = std::make_shared<LoadDataRequest>();
        m.sendRequest(request);
        EXPECT_EQ(page.posted(), (std::vector<std::string>{"event=data_load"}));
        EXPECT_EQ(m.getRequestById("data_load"), request);
        page.answerData("data_load_result", c.json);
        EXPECT_TRUE(request->completed()) << c.json;
        EXPECT_EQ(request->successed(), c.successed) << c.json;
        EXPECT_EQ(request->value(), c.value) << c.json;
        EXPECT_EQ(request->responceError(), c.error) << c.json;
        EXPECT_TRUE(m.requests().empty());
    }
}

TEST_F(SaldorBridge, BalancesAreCutToWholeNumbers) {
    struct Case {
        std::string json;
        int balance;
    };
    // The fraction is cut toward zero, for numbers and for numeric strings: -3.5 gives -3, where
    // rounding down would give -4. A result without a balance sets 0, but an error code, a missing
    // result or unreadable text leaves the old balance alone.
    for (const Case& c : std::vector<Case>{{R"({"error_code":0,"result":{"balance":12.7}})", 12},
                                           {R"({"error_code":0,"result":{"balance":"12.7"}})", 12},
                                           {R"({"error_code":0,"result":{"balance":-3.5}})", -3},
                                           {R"({"error_code":0,"result":{"balance":"-3.5"}})", -3},
                                           {R"({"error_code":0,"result":{}})", 0},
                                           {R"({"error_code":3,"result":{"balance":50}})", 77},  // unchanged
                                           {R"({"error_code":0})", 77},
                                           {"%%%", 77}}) {
        FakePageBridge page;
        auto& m = protocolOn(page, "store");
        // A start value that none of the answers contains, so an untouched balance can be told
        // from one set to 0.
        m.setUserBalance(77);
        auto request = std::make_shared<GetUserBalanceRequest>();
        m.sendRequest(request);
        EXPECT_EQ(page.posted(), (std::vector<std::string>{"event=store_get_user_balance"}));
        page.answerData("store_get_user_balance_result", c.json);
        EXPECT_TRUE(request->completed());
        EXPECT_EQ(m.userBalance(), c.balance) << c.json;
    }
}

TEST_F(SaldorBridge, PacksAreReadWhateverTheErrorCode) {
    for (int code : {0, 9}) {
        FakePageBridge page;
        auto& m = protocolOn(page, "store");
        auto request = std::make_shared<GetPurchasableUnits>();
        m.sendRequest(request);
        // An address that begins with two slashes gets https: in front. The packs are filled in
        // for code 9 too, so a caller has to look at successed() and not at whether items() is
        // empty.
        const std::string json = R"({"error_code":)" + std::to_string(code) +
                                 R"(,"result":[{"key":"a","imageUrl":"//cdn/a.png"},{"key":"b","catalogItem":[{"key":"c","quantity":3}]}]})";
        page.answerData("store_get_pu_result", json);
        EXPECT_EQ(request->successed(), code == 0);
        ASSERT_EQ(request->items().size(), 2u);
        EXPECT_EQ(request->items()[0].imgUrl, "https://cdn/a.png");
        EXPECT_EQ(request->items()[1].catalogItem.at(0).quantity, 3);
    }
}

TEST_F(SaldorBridge, AnswersGoToTheFirstPendingRequestOfTheirCallbackId) {
    FakePageBridge page;
    auto& m = protocolOn(page, "data,store");
    auto first = std::make_shared<LoadDataRequest>();
    auto second = std::make_shared<LoadDataRequest>();
    auto balance = std::make_shared<GetUserBalanceRequest>();
    m.sendRequest(first);
    m.sendRequest(second);
    m.sendRequest(balance);
    ASSERT_EQ(m.requests().size(), 3u);
    // Nobody waits for packs: dropped, nothing changes.
    page.answerData("store_get_pu_result", R"({"result":[]})");
    page.callPlayer("HostGameCallBack", {});  // no message: ignored
    page.callPlayer("HostGameCallBack", {Value()});
    EXPECT_EQ(m.requests().size(), 3u);
    const std::string answer = FakePageBridge::dataAnswer("data_load_result", R"({"error_code":2})");
    // The two data requests share a callback id, so one answer completes one request, the older.
    // The same text sent again goes to the second, and the balance request stays pending
    // throughout.
    page.callPlayer("HostGameCallBack", {Value(answer)});
    EXPECT_TRUE(first->completed());
    EXPECT_FALSE(second->completed());
    EXPECT_EQ(m.getRequestById("data_load"), second);
    page.callPlayer("HostGameCallBack", {Value(answer)});
    EXPECT_TRUE(second->completed());
    EXPECT_EQ(m.getRequestById("data_load"), nullptr);
    EXPECT_EQ(m.requests(), (std::vector<ICommunicationManager::RequestPtr>{balance}));
    // Completed requests keep their result fields.
    EXPECT_EQ(first->responceError(), 2);
    EXPECT_EQ(first->responceResult(), Value(answer));
}

TEST_F(SaldorBridge, DestroyDropsPendingRequestsAndThePageReachesNothingAfterwards) {
    FakePageBridge page;
    auto& m = protocolOn(page, "data");
    auto pending = std::make_shared<LoadDataRequest>();
    bool called = false;
    pending->setOnCompleted([&](ICommunicationRequest&) { called = true; });
    m.sendRequest(pending);
    // Pending requests are let go, not completed: their callbacks do not run, and their pointer to
    // the manager is cleared so that it cannot outlive the manager.
    m.destroy();
    EXPECT_TRUE(m.requests().empty());
    EXPECT_EQ(pending->communicationManager(), nullptr);
    manager.reset();
    // The page may still answer after the manager is gone. The answer must find no one to call,
    // which the unchanged flag and request show.
    page.answerData("data_load_result", "{}");
    EXPECT_FALSE(called);
    EXPECT_FALSE(pending->completed());
}
