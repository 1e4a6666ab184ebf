/*
 * Drives the web analytics provider over real loopback HTTP and checks the query parameters of the
 * requests that a local collector recorded. The first tests go through the sender with messages
 * the converter builds; later ones make trackers directly, several of them on a faked hosting
 * page. Transfers run on the rig's loop, so a test has to turn it, with waitForHits or idle,
 * before it looks at the collector. The cookie jar, the HTTP client and the collect URL are static
 * state shared by the trackers, so they are set before each test and put back after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/net/HttpClient.h"
#include "support/AnalyticsRig.h"
#include "support/FakePageBridge.h"
#include "support/LoopbackHttpServer.h"
#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/ga/GoogleAnalyticEventConverter.h"
#include "tavrin/analytics/ga/GoogleAnalyticEventSender.h"
#include "tavrin/analytics/ga/web/Buffer.h"
#include "tavrin/analytics/ga/web/Configuration.h"
#include "tavrin/analytics/ga/web/Environment.h"
#include "tavrin/analytics/ga/web/GIFRequest.h"
#include "tavrin/analytics/ga/web/StandaloneTracker.h"
#include "tavrin/analytics/ga/web/TrackerCache.h"
#include "tavrin/analytics/sdk/impl/HttpTransport.h"
#include "tavrin/analytics/sdk/impl/exceptions/EventCorruptedException.h"

using namespace tavrin::analytics;
using platform::data::Value;
using testsupport::LoopbackHttpServer;

namespace {

// Holds one sender with its own tracker, plus the helpers that make messages and wait for hits.
// Tests that make further trackers share the collector, the jar and the HTTP client with it.
class WebTracker : public ::testing::Test {
protected:
    // Declared first because http takes the rig's loop in its initializer; members are destroyed
    // in reverse order, so the loop also outlives the client.
    testsupport::AnalyticsRig rig;
    LoopbackHttpServer collector;
    platform::net::HttpClient http{rig.loop()};
    std::shared_ptr<AnalyticConfiguration> conf;
    std::unique_ptr<ga::GoogleAnalyticEventSender> sender;
    ga::GoogleAnalyticEventConverter converter;

    // The static parts come first: the jar is emptied so that no visitor is left from another
    // test, and the client and collect URL are in place before the sender and its tracker exist.
    void SetUp() override {
        ga::web::Buffer::clearJar();
        sdk::impl::HttpTransport::setClient(&http);
        ga::GAQovTracker::setCollectUrl(collector.url("/collect"));
        auto session = std::make_shared<const sdk::SessionInfo>("1", "a", "h", std::string("s"));
        // The domain and property id given here are what the hits are later checked for, as dh and
        // tid.
        conf = std::make_shared<AnalyticConfiguration>(true, std::make_shared<const GAInfo>("zintaro.test", "UA-99999999-1"),
                                                       false, nullptr, false,
                                                       std::make_shared<const TAInfo>(session, "http://127.0.0.1:9/"), false,
                                                       nullptr);
        sender = std::make_unique<ga::GoogleAnalyticEventSender>(conf);
    }
    // The sender goes before the client is taken away, so no tracker of the fixture is left with a
    // client that is no longer set. The collect URL is put back because it would otherwise point
    // at a stopped collector in the tests that follow.
    void TearDown() override {
        ga::web::Buffer::clearJar();
        sender.reset();
        sdk::impl::HttpTransport::setClient(nullptr);
        ga::GAQovTracker::setCollectUrl("https://www.google-analytics.com/collect");
    }
    // Builds a message by hand. A null payload stands for an event without a record, and the name
    // is the same for each message, so tests tell them apart by id.
    sdk::EventMessagePtr message(const std::string& id, Value payload) {
        auto m = std::make_shared<sdk::EventMessage>();
        m->eventName = "E";
        m->eventId = id;
        m->payload = std::move(payload);
        return m;
    }
    // Turns the loop until the collector has recorded n requests or ten real seconds are over. The
    // count runs from the start of the test and is not reset, so callers pass a running total, not
    // the number of new hits. It is satisfied by n or more, so a surplus hit has to be caught by a
    // separate check of the size.
    bool waitForHits(size_t n) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (collector.requests().size() < n && std::chrono::steady_clock::now() < limit) {
            rig.loop().runTurn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return collector.requests().size() >= n;
    }
    // Gives "(none)" for a parameter the hit does not carry, so that tables can expect absence as
    // a plain string. A parameter whose value is literally "(none)" looks the same.
    static std::string field(const LoopbackHttpServer::Recorded& r, const std::string& name) {
        auto it = r.query.find(name);
        return it == r.query.end() ? "(none)" : it->second;
    }
};

TEST_F(WebTracker, EventHitsCarryTheRecordAndTheProperty) {
    // Each row pairs a converter's payload with the event fields expected on the wire. The
    // purchase of 100 coins becomes category purchase, action item=coins, label quantity and value
    // 100; the session start has no label, yet its value 0 is still sent.
    const struct {
        const char* name;
        Value payload;
        const char* category;
        const char* action;
        const char* label;
        const char* value;
    } cases[] = {
        {"no value is 0", converter.beginSession({}, 0), "session", "beginSession", "(none)", "0"},
        {"a value and a label", converter.purchase(nullptr, std::make_shared<sdk::impl::model::ItemInfo>("k", "coins", "coins", 100),
                                                   std::make_shared<sdk::impl::model::PriceInfo>(0.99, 100), std::nullopt, {}, 0),
         "purchase", "item=coins", "quantity", "100"},
    };
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string answered;
        // The answer is checked before the loop turns again, so "complete" means that the hit was
        // handed over, not that the collector replied.
        sender->send(message("m" + std::to_string(n), c.payload), [&](const std::string& r) { answered = r; });
        EXPECT_EQ(answered, "complete");
        // Waiting for each hit before sending the next is what lets back() be the hit of this
        // case.
        ASSERT_TRUE(waitForHits(++n));
        const auto r = collector.requests().back();
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.path, "/collect");
        EXPECT_EQ(field(r, "v"), "1");
        EXPECT_EQ(field(r, "tid"), "UA-99999999-1");
        EXPECT_EQ(field(r, "t"), "event");
        EXPECT_EQ(field(r, "dh"), "zintaro.test");
        // 36 is the length of a UUID in its usual text form with hyphens.
        EXPECT_EQ(field(r, "cid").size(), 36u);
        EXPECT_EQ(field(r, "ec"), c.category);
        EXPECT_EQ(field(r, "ea"), c.action);
        EXPECT_EQ(field(r, "el"), c.label);
        EXPECT_EQ(field(r, "ev"), c.value);
    }
}

TEST_F(WebTracker, ImportanceBatchesAndBadInput) {
    // The two sends below sit on both sides of the limit, 999 and 1000. Only one of them may be
    // answered, which fixes the edge at the limit itself.
    conf->setGaMinEventImportanceToSkip(1000);
    int answers = 0;
    sender->send(message("a", converter.activity({}, 999)), [&](const std::string&) { ++answers; });
    sender->send(message("b", converter.activity({}, 1000)), [&](const std::string&) { ++answers; });
    EXPECT_EQ(answers, 1);
    // No record: nothing tracked, no answer, no error.
    sender->send(message("c", Value()), [&](const std::string&) { ++answers; });
    EXPECT_EQ(answers, 1);
    // Clears the hits recorded so far, so that the order read below is that of the batch alone.
    rig.clearEvents();
    auto batch = std::make_shared<sdk::EventMessageBatch>();
    batch->eventMessages = std::vector<sdk::EventMessagePtr>{message("A", converter.pageView("A", std::nullopt, 0, {}, 0)),
                                                             message("B", converter.pageView("B", std::nullopt, 0, {}, 0)),
                                                             message("C", converter.pageView("C", std::nullopt, 0, {}, 0))};
    // A batch is answered once, however many messages it holds, so three messages raise the count
    // from 1 to 2. Its hits are made from the last message to the first, hence C, B, A.
    sender->sendBatch(batch, [&](const std::string&) { ++answers; });
    EXPECT_EQ(answers, 2);
    std::vector<std::string> order;
    for (const auto& e : rig.events("analytics.hit")) order.push_back(e["id"].str());
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));
    // A batch whose only message has no record is still answered, unlike the same message sent
    // alone.
    batch->eventMessages = std::vector<sdk::EventMessagePtr>{message("D", Value())};
    sender->sendBatch(batch, [&](const std::string&) { ++answers; });
    EXPECT_EQ(answers, 3);
    // Here the list of messages was never set, which is an error; the missing name below is one
    // too, and is reported although the payload is null as well.
    EXPECT_THROW(sender->sendBatch(std::make_shared<sdk::EventMessageBatch>()), sdk::impl::exceptions::EventCorruptedException);
    auto nameless = message("n", Value());
    nameless->eventName.reset();
    EXPECT_THROW(sender->send(nameless), sdk::impl::exceptions::EventCorruptedException);
    bool pinged = false;
    sender->sendPing([&](const std::string&) { pinged = true; });
    EXPECT_FALSE(pinged);
    // Four hits are due: one from the pair at the limit and three from the batch.
    EXPECT_TRUE(waitForHits(4));
}

// Two page views overlap on one request object. The listeners must be there while the hits are
// under way and gone once both have ended, or they would pile up with each page view.
TEST_F(WebTracker, APageViewListensToItsHitOnce) {
    auto& tracker = sender->tracker();
    EXPECT_TRUE(tracker.isReady());
    tracker.trackPageview("/title");
    tracker.trackPageview("/levels");
    EXPECT_TRUE(tracker.request()->hasEventListener("complete"));
    ASSERT_TRUE(waitForHits(2));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The collector records a request before the client has handled its reply, so having two
    // requests is not enough; the listeners are looked at only after nothing is in flight.
    while (tracker.request()->inFlight() > 0 && std::chrono::steady_clock::now() < limit) {
        rig.loop().runTurn();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(tracker.request()->hasEventListener("complete"));
    EXPECT_FALSE(tracker.request()->hasEventListener("ioError"));
    EXPECT_EQ(field(collector.requests()[0], "t"), "pageview");
    EXPECT_TRUE(rig.log().contains("QovGIFRequest sended :: {\"t\":\"pageview\",\"status\":200}"));
}

// A hosting page that answers the tracker's questions about its document.
struct HostPage {
    // Nothing hands this page to a tracker, so it has to exist before the tracker is built, and
    // tests declare it first. Being destroyed with its scope, it makes room for the next case's
    // page.
    testsupport::FakePageBridge bridge;
    explicit HostPage(std::string location, std::string referrer = "", std::string title = "", std::string language = "") {
        const std::pair<const char*, std::string> answers[] = {{"document.location.href.toString", std::move(location)},
                                                               {"document.referrer.toString", std::move(referrer)},
                                                               {"document.title.toString", std::move(title)},
                                                               {"navigator.language.toString", std::move(language)}};
        // Each answer is captured by copy, since the array it comes from ends with the constructor
        // while the page functions are called later.
        for (const auto& [function, answer] : answers)
            bridge.definePageFunction(function, [answer](const platform::data::List&) { return Value(answer); });
    }
};

// Runs loop turns for a while (for hits that must not come).
void idle(testsupport::AnalyticsRig& rig) {
    // Fifty turns with 2 ms between them give a stray hit at least 100 ms to arrive. A test that
    // expects silence checks the collector afterwards.
    for (int i = 0; i < 50; ++i) {
        rig.loop().runTurn();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Finds the first hit of a type, and of an order id if one is given, so that tests need not rely
// on the order of arrival. The result points into the caller's vector: pass a named copy of the
// requests, not a temporary.
const LoopbackHttpServer::Recorded* hitOf(const std::vector<LoopbackHttpServer::Recorded>& hits, const std::string& type,
                                          const std::string& order = "") {
    for (const auto& r : hits) {
        auto t = r.query.find("t");
        auto ti = r.query.find("ti");
        if (t != r.query.end() && t->second == type && (order.empty() || (ti != r.query.end() && ti->second == order)))
            return &r;
    }
    return nullptr;
}

TEST_F(WebTracker, TheBuildStepByStepOnRecordedRequests) {
    testsupport::FakePageBridge page;
    int titleReads = 0;
    page.definePageFunction("document.location.href.toString", [](const platform::data::List&) { return Value("https://zintaro.test/play"); });
    // The title changes from the second read on, so a tracker that asked the page again would show
    // "Changed" in a later hit as well as a higher count.
    page.definePageFunction("document.title.toString", [&](const platform::data::List&) {
        return Value(++titleReads == 1 ? "Zintaro" : "Changed");
    });
    page.definePageFunction("navigator.language.toString", [](const platform::data::List&) { return Value("de-DE"); });
    page.definePageFunction("gaGlobal.vid.toString", [](const platform::data::List&) { return Value("1234567.890"); });

    // 1. The account, mode and domain are kept; until the build the cache records every call and nothing goes out.
    ga::GAQovTracker tracker("zintaro.test", "UA-99999999-2", ga::GAQovTracker::Build::Later);
    // Kept as an address so that it can be compared with the inner tracker before the build, when
    // they are the same object, and after it, when they are not.
    const ga::web::IGATracker* cache = &tracker.cache();
    EXPECT_FALSE(tracker.isReady());
    EXPECT_EQ(&tracker.inner(), cache);
    EXPECT_EQ(tracker.request(), nullptr);
    tracker.setMode("bridge");
    tracker.setVar("gold");
    tracker.trackPageview("/early");
    EXPECT_TRUE(tracker.trackEvent("shop", "open"));
    EXPECT_FALSE(tracker.trackEvent("", "open")) << "an event needs its category";
    EXPECT_EQ(tracker.link("https://elsewhere.example/"), "https://elsewhere.example/");
    // Three of the calls above are recorded. The event without a category was turned down, and
    // link returned its URL at once, so neither is there to be replayed.
    EXPECT_EQ(tracker.cache().calls(), (std::vector<std::string>{"setVar", "trackPageview", "trackEvent"}));
    idle(rig);
    EXPECT_TRUE(collector.requests().empty());
    EXPECT_EQ(titleReads, 0) << "nothing of the page is read before the build";

    std::vector<Value> ready;
    // Registered before the build, because the event is sent once and a later listener would miss
    // it.
    tracker.addEventListener(ga::GAQovTracker::READY, [&](platform::events::Event& e) { ready.push_back(e.data()); });
    tracker.build();
    // 2-3. The parts, made once and shared by the request; the page's document read at once.
    ASSERT_NE(tracker.request(), nullptr);
    // Compares addresses, not contents: the request must hold the very same parts as the tracker,
    // or a setting changed on one would not reach the other.
    EXPECT_EQ(tracker.request()->config(), tracker.config());
    EXPECT_EQ(tracker.request()->debug(), tracker.debug());
    EXPECT_EQ(tracker.request()->buffer(), tracker.buffer());
    EXPECT_EQ(tracker.request()->environment(), tracker.environment());
    EXPECT_EQ(tracker.environment()->domain(), "zintaro.test");
    EXPECT_EQ(titleReads, 1);
    // 4. The recorded calls played in their order: the page view came first, so it began the session.
    ASSERT_TRUE(waitForHits(2));
    // The two hits may arrive in either order, so they are looked up by type. The session start on
    // the page view shows which was made first.
    const auto hits = collector.requests();
    const auto* view = hitOf(hits, "pageview");
    const auto* event = hitOf(hits, "event");
    ASSERT_TRUE(view && event);
    EXPECT_EQ(field(*view, "sc"), "start");
    EXPECT_EQ(field(*event, "sc"), "(none)");
    EXPECT_EQ(field(*view, "dp"), "/early");
    EXPECT_EQ(field(*view, "dt"), "Zintaro");
    EXPECT_EQ(field(*view, "tid"), "UA-99999999-2");
    EXPECT_EQ(field(*view, "dh"), "zintaro.test");
    EXPECT_EQ(field(*view, "ul"), "de-de");
    EXPECT_EQ(field(*view, "cid"), "1234567.890") << "a new visitor takes the ad network's id";
    // The variable was set before both calls, so replaying in order puts it on both hits.
    for (const auto* hit : {view, event}) EXPECT_EQ(field(*hit, "cd1"), "gold");
    EXPECT_EQ(field(*event, "ec"), "shop");
    EXPECT_FALSE(tracker.cache().hasCalls());
    // 5. Ready, announced once, with the standalone tracker inside whatever the mode says.
    EXPECT_TRUE(tracker.isReady());
    EXPECT_NE(&tracker.inner(), cache);
    EXPECT_NE(dynamic_cast<ga::web::StandaloneTracker*>(&tracker.inner()), nullptr);
    EXPECT_EQ(tracker.mode(), "bridge");
    EXPECT_EQ(ready, (std::vector<Value>{Value::map({{"tracker", "GAQovTracker"}})}));
    auto* request = tracker.request();
    tracker.build();
    EXPECT_EQ(tracker.request(), request) << "a ready tracker is not built again";
    EXPECT_EQ(ready.size(), 1u);
    tracker.trackPageview("/later");
    ASSERT_TRUE(waitForHits(3));
    EXPECT_EQ(field(collector.requests()[2], "dt"), "Zintaro") << "the document as it was at the build";
    EXPECT_EQ(titleReads, 1);
}

TEST_F(WebTracker, SessionsEndAfterTheirTimeOutOrAResetAndVisitorsAfterTheCookiesTimeOut) {
    ga::GAQovTracker t("zintaro.test", "UA-99999999-1");
    size_t n = 0;
    // The change in before is made first and the clock moves after it, so a new time-out already
    // applies to the gap of its own step. Thus 600 s stays within the half hour and 1801 s passes
    // it, while 61 s is enough once the limit is 60. In the last step 101 s passes the cookies'
    // 100, so the visitor changes and a session starts as well.
    const struct {
        const char* what;
        std::function<void()> before;
        int64_t afterSeconds;
        bool starts, sameVisitor;
    } steps[] = {
        {"the first hit", [] {}, 0, true, true},
        {"ten minutes on", [] {}, 600, false, true},
        {"past the half hour", [] {}, 1801, true, true},
        {"after a reset", [&] { t.resetSession(); }, 1, true, true},
        {"the hit after it", [] {}, 1, false, true},
        {"a minute on with a 60 s time-out", [&] { t.setSessionTimeout(60); }, 61, true, true},
        {"past the cookies' time-out", [&] { t.setCookieTimeout(100); }, 101, true, false},
    };
    std::string visitor;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        // Only the rig's clock moves, in milliseconds, so half an hour costs the test no real
        // time.
        rig.clock().advance(step.afterSeconds * 1000);
        t.trackPageview("/p");
        ASSERT_TRUE(waitForHits(++n));
        const auto hit = collector.requests().back();
        EXPECT_EQ(field(hit, "sc"), step.starts ? "start" : "(none)");
        // The first hit has no predecessor and is compared with itself. After that each hit is
        // compared with the one before it, not with the first.
        if (visitor.empty()) visitor = field(hit, "cid");
        EXPECT_EQ(field(hit, "cid") == visitor, step.sameVisitor);
        visitor = field(hit, "cid");
    }
}

TEST_F(WebTracker, TransactionsGoOutOnceEachWithItsItems) {
    ga::GAQovTracker t("zintaro.test", "UA-99999999-1");
    t.addTrans("o1", "shop", 1.99, 0.2, 0, "Bern", "", "CH");
    t.addItem("o1", "zintaro_coinpack_01", "coins", "packs", 0.99, 2);
    t.addItem("o2", "", "lives", "", 0.5, 1);  // an order not added: an empty transaction
    t.trackTrans();
    // Two transactions and two items make four hits. The total is sent as given and not summed
    // from the items: o1 says 1.99 although two packs at 0.99 come to 1.98.
    ASSERT_TRUE(waitForHits(4));
    const auto hits = collector.requests();
    const struct {
        const char* type;
        const char* order;
        std::vector<std::pair<const char*, const char*>> fields;
    } expected[] = {
        {"transaction", "o1", {{"ta", "shop"}, {"tr", "1.99"}, {"tt", "0.2"}, {"ts", "0"}}},
        {"item", "o1", {{"in", "coins"}, {"ic", "zintaro_coinpack_01"}, {"iv", "packs"}, {"ip", "0.99"}, {"iq", "2"}}},
        {"transaction", "o2", {{"ta", "(none)"}, {"tr", "0"}}},
        {"item", "o2", {{"in", "lives"}, {"ic", "(none)"}, {"ip", "0.5"}, {"iq", "1"}}},
    };
    // An empty text is left out of the hit, as with the shop and the code of o2, while a number
    // that is zero is sent as 0.
    for (const auto& e : expected) {
        const auto* hit = hitOf(hits, e.type, e.order);
        ASSERT_NE(hit, nullptr) << e.type << " " << e.order;
        for (const auto& [name, value] : e.fields) EXPECT_EQ(field(*hit, name), value) << e.type << " " << e.order << " " << name;
    }
    // Sent transactions are forgotten.
    t.trackTrans();
    idle(rig);
    EXPECT_EQ(collector.requests().size(), 4u);
}

TEST_F(WebTracker, CampaignsComeFromTheLocationOrTheReferrer) {
    const std::string site = "https://zintaro.test/play";
    // Each row gives a page, its settings and the campaign fields expected. A search engine yields
    // its name, organic and the decoded keyword; with the engines cleared the same host counts as
    // a referral, with the path as content and without its query. An ignored keyword or referrer,
    // or the site itself, leaves a direct visit.
    const struct {
        const char* what;
        std::string location, referrer;
        std::function<void(ga::GAQovTracker&)> setUp;
        std::vector<std::pair<const char*, const char*>> fields;
    } cases[] = {
        {"the campaign variables", site + "?utm_source=news&utm_medium=mail&utm_campaign=spring&utm_term=tiles&utm_content=top", "",
         [](auto&) {}, {{"cs", "news"}, {"cm", "mail"}, {"cn", "spring"}, {"ck", "tiles"}, {"cc", "top"}, {"dr", "(none)"}}},
        {"encoded values", site + "?utm_source=big%20news", "", [](auto&) {}, {{"cs", "big news"}}},
        {"keys of one's own", site + "?src=blog&med=post", "",
         [](auto& t) { t.setCampaignSourceKey("src"), t.setCampaignMediumKey("med"); }, {{"cs", "blog"}, {"cm", "post"}}},
        {"after the anchor, not allowed", site + "#utm_source=hash", "", [](auto&) {}, {{"cs", "(direct)"}, {"cm", "(none)"}}},
        {"after the anchor, allowed", site + "#utm_source=hash", "", [](auto& t) { t.setAllowAnchor(true); }, {{"cs", "hash"}}},
        {"no campaign tracking", site + "?utm_source=news", "", [](auto& t) { t.setCampaignTrack(false); },
         {{"cs", "(none)"}, {"cm", "(none)"}}},
        {"an organic search", site, "https://www.google.com/search?q=tile%20game",
         [](auto&) {}, {{"cs", "google"}, {"cm", "organic"}, {"ck", "tile game"}, {"dr", "https://www.google.com/search?q=tile%20game"}}},
        {"an ignored keyword", site, "https://www.google.com/search?q=zintaro",
         [](auto& t) { t.addIgnoredOrganic("zintaro"); }, {{"cs", "(direct)"}, {"cm", "(none)"}}},
        {"an engine of one's own", site, "https://tiles.example/find?k=match",
         [](auto& t) { t.addOrganic("tiles.example", "k"); }, {{"cs", "tiles.example"}, {"cm", "organic"}, {"ck", "match"}}},
        {"no engines at all", site, "https://www.google.com/search?q=tiles",
         [](auto& t) { t.clearOrganic(); }, {{"cs", "www.google.com"}, {"cm", "referral"}, {"cc", "/search"}}},
        {"a referral", site, "https://blog.example/posts/1?x=1",
         [](auto&) {}, {{"cs", "blog.example"}, {"cm", "referral"}, {"cc", "/posts/1"}, {"dr", "https://blog.example/posts/1?x=1"}}},
        {"an ignored referrer", site, "https://blog.example/posts/1",
         [](auto& t) { t.addIgnoredRef("blog.example"); }, {{"cs", "(direct)"}, {"dr", "(none)"}}},
        {"the ignored list cleared", site, "https://blog.example/posts/1",
         [](auto& t) { t.addIgnoredRef("blog.example"), t.clearIgnoredRef(); }, {{"cs", "blog.example"}}},
        {"the site itself", site, "https://zintaro.test/levels", [](auto&) {}, {{"cs", "(direct)"}, {"dr", "(none)"}}},
    };
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A campaign is kept with the visitor's cookies, so each case starts with an empty jar and
        // cannot inherit the source of the one before.
        ga::web::Buffer::clearJar();
        HostPage page(c.location, c.referrer);
        // Built later so that the keys and lists are already set when the page is read at the
        // build.
        ga::GAQovTracker t("zintaro.test", "UA-99999999-1", ga::GAQovTracker::Build::Later);
        c.setUp(t);
        t.build();
        t.trackPageview("/p");
        ASSERT_TRUE(waitForHits(++n));
        const auto hit = collector.requests().back();
        for (const auto& [name, value] : c.fields) EXPECT_EQ(field(hit, name), value) << name;
    }
    // A later session whose page asks not to override keeps the first campaign.
    ga::web::Buffer::clearJar();
    {
        HostPage page(site + "?utm_source=first");
        ga::GAQovTracker t("zintaro.test", "UA-99999999-1");
        t.trackPageview();
        ASSERT_TRUE(waitForHits(++n));
    }
    // The jar is not emptied between the rounds, and their order matters: the first must still
    // find "first" in the cookies, and the second, without the override key, replaces it with its
    // own source.
    for (const auto& [query, source] : {std::pair{"?utm_source=second&utm_nooverride=1", "first"}, std::pair{"?utm_source=third", "third"}}) {
        HostPage page(site + query);
        ga::GAQovTracker t("zintaro.test", "UA-99999999-1");
        t.resetSession();
        t.trackPageview();
        ASSERT_TRUE(waitForHits(++n));
        EXPECT_EQ(field(collector.requests().back(), "cs"), source) << query;
    }
}

TEST_F(WebTracker, LinkerDataCarriesTheVisitorToAnotherDomain) {
    std::string cid, linked;
    {
        ga::GAQovTracker t("zintaro.test", "UA-99999999-1");
        EXPECT_EQ(t.link("https://other.example/play"), "https://other.example/play") << "linking is off by default";
        t.setAllowLinker(true);
        t.trackPageview();
        ASSERT_TRUE(waitForHits(1));
        cid = field(collector.requests().back(), "cid");
        linked = t.link("https://other.example/play?level=3#top");
        // A find from the end limited to position 0 tests for a prefix. The data joins an existing
        // query with an ampersand and stays ahead of the anchor; with the second argument true it
        // goes behind a hash instead.
        EXPECT_EQ(linked.rfind("https://other.example/play?level=3&__utma=" + cid + ".", 0), 0u) << linked;
        EXPECT_NE(linked.find("&__utmz="), std::string::npos);
        EXPECT_EQ(linked.substr(linked.size() - 4), "#top");
        const std::string hashed = t.link("https://other.example/play", true);
        EXPECT_EQ(hashed.rfind("https://other.example/play#__utma=" + cid + ".", 0), 0u) << hashed;
        // The form is changed in place. Its action has no query yet, so the data begins with a
        // question mark.
        Value form = Value::map({{"action", "https://other.example/buy"}});
        t.linkByPost(form);
        EXPECT_EQ(form["action"].str().rfind("https://other.example/buy?__utma=" + cid + ".", 0), 0u);
    }
    // Cuts out just the linker data, from "__utma=" up to the hash, so that neither level=3 nor
    // #top is carried into the cases below.
    const std::string data = linked.substr(linked.find("__utma="), linked.find('#') - linked.find("__utma="));
    const struct {
        const char* what;
        std::string location;
        std::function<void(ga::GAQovTracker&)> setUp;
        bool sameVisitor;
    } cases[] = {
        {"linked, linking allowed", "https://other.example/play?" + data, [](auto& t) { t.setAllowLinker(true); }, true},
        {"linked, linking off", "https://other.example/play?" + data, [](auto&) {}, false},
        {"after the hash", "https://other.example/play#" + data, [](auto& t) { t.setAllowLinker(true); }, true},
        {"after the hash, not allowed", "https://other.example/play#" + data,
         [](auto& t) { t.setAllowLinker(true), t.setAllowHash(false); }, false},
        {"broken data", "https://other.example/play?__utma=x.1.2", [](auto& t) { t.setAllowLinker(true); }, false},
    };
    // Starts at 1 because the page view that gave the visitor id is already on the collector.
    size_t n = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HostPage page(c.location);
        // The other domain has no cookies of its own here, so the same visitor can come only from
        // the linker data in the location.
        ga::GAQovTracker t("other.example", "UA-99999999-1", ga::GAQovTracker::Build::Later);
        c.setUp(t);
        t.build();
        t.trackPageview();
        ASSERT_TRUE(waitForHits(++n));
        EXPECT_EQ(field(collector.requests().back(), "cid") == cid, c.sameVisitor);
        // A case that accepts the link stores the visitor for this domain. Without emptying the
        // jar the next case, with linking off, would find that visitor in the cookies and wrongly
        // match.
        ga::web::Buffer::clearJar();
    }
}

TEST_F(WebTracker, CookiesAreKeptByDomainAndPath) {
    size_t n = 0;
    // Sends one page view and returns the visitor id on it. The wait is an EXPECT because an
    // ASSERT returns without a value and would not compile in a lambda that returns a string.
    const auto visitorOf = [&](ga::GAQovTracker& t) {
        t.trackPageview();
        EXPECT_TRUE(waitForHits(++n));
        return field(collector.requests().back(), "cid");
    };
    ga::GAQovTracker a("zintaro.test", "UA-99999999-1");
    const std::string first = visitorOf(a);
    ga::GAQovTracker again("zintaro.test", "UA-99999999-1");
    EXPECT_EQ(visitorOf(again), first) << "a second tracker of the run finds the cookies";
    ga::GAQovTracker elsewhere("other.example", "UA-99999999-1");
    EXPECT_NE(visitorOf(elsewhere), first) << "another domain has cookies of its own";
    // The domain is changed on a tracker that already has a visitor, and the next hit has to take
    // the one stored under the new domain.
    elsewhere.setDomainName("zintaro.test");
    EXPECT_EQ(visitorOf(elsewhere), first) << "unless it keeps them under the same domain";
    a.cookiePathCopy("/copy");
    EXPECT_EQ(visitorOf(a), first) << "copied to another path";
    a.setCookiePath("/empty");
    EXPECT_NE(visitorOf(a), first) << "a path without cookies is a new visitor";
}

TEST_F(WebTracker, SampleRateServerModesClientInfoAndEventTrackers) {
    HostPage page("", "", "Zintaro", "fr-FR");
    ga::GAQovTracker t("zintaro.test", "UA-99999999-1");
    EXPECT_EQ(t.getAccount(), "UA-99999999-1");
    EXPECT_EQ(t.getVersion(), "1");

    // Sampling: nobody at 0, everybody at 1, about the share in between.
    t.setSampleRate(0);
    t.trackPageview();
    idle(rig);
    EXPECT_TRUE(collector.requests().empty());
    int in = 0;
    // A quarter of 2000 ids is 500. The tolerance of 80 is about four standard deviations of a
    // random draw, so it passes an even spread and still catches a wrong share.
    for (int i = 0; i < 2000; ++i) in += ga::web::GIFRequest::inSample("visitor-" + std::to_string(i), 0.25);
    EXPECT_NEAR(in, 500, 80);
    // Back to full sampling, or the hits below would not go out. The page view at rate 0 sent
    // nothing, so the running total starts at 1 with the next one.
    t.setSampleRate(1);

    // Client information on every hit, each part with its switch.
    EXPECT_TRUE(t.getClientInfo() && t.getDetectFlash() && t.getDetectTitle());
    t.trackPageview("/a");
    ASSERT_TRUE(waitForHits(1));
    auto hit = collector.requests().back();
    EXPECT_EQ(field(hit, "ul"), "fr-fr");
    EXPECT_EQ(field(hit, "dt"), "Zintaro");
    EXPECT_EQ(field(hit, "fl").rfind("SDL ", 0), 0u) << field(hit, "fl");
    // The switches are turned off on a tracker that has read its page already, so they must act on
    // each hit and not only at the build.
    t.setClientInfo(false);
    t.setDetectFlash(false);
    t.setDetectTitle(false);
    EXPECT_FALSE(t.getClientInfo() || t.getDetectFlash() || t.getDetectTitle());
    t.trackPageview("/b");
    ASSERT_TRUE(waitForHits(2));
    hit = collector.requests().back();
    for (const char* name : {"ul", "dt", "fl"}) EXPECT_EQ(field(hit, name), "(none)") << name;

    // An event tracker's events carry its name as category.
    auto shop = t.createEventTracker("Shop");
    // With the category fixed by the event tracker, the arguments here are action, label and
    // value.
    EXPECT_TRUE(shop->trackEvent("buy", "coins", 3));
    ASSERT_TRUE(waitForHits(3));
    hit = collector.requests().back();
    EXPECT_EQ(field(hit, "ec"), "Shop");
    EXPECT_EQ(field(hit, "ea"), "buy");
    EXPECT_EQ(field(hit, "el"), "coins");
    EXPECT_EQ(field(hit, "ev"), "3");

    // Server modes: without a page of its own the local path lies on the collect server.
    EXPECT_EQ(t.getServiceMode(), ga::web::ServerOperationMode::Remote);
    EXPECT_EQ(t.getLocalGifPath(), "/__utm.gif");
    t.setLocalGifPath("/local.gif");
    t.setLocalServerMode();
    EXPECT_EQ(t.getServiceMode(), ga::web::ServerOperationMode::Local);
    t.trackPageview("/c");
    ASSERT_TRUE(waitForHits(4));
    EXPECT_EQ(collector.requests().back().path, "/local.gif");
    t.setLocalRemoteServerMode();
    EXPECT_EQ(t.getServiceMode(), ga::web::ServerOperationMode::Both);
    t.trackPageview("/d");
    // One page view makes two hits in this mode, which takes the total from 4 to 6. They may
    // arrive in either order, so the paths at 4 and 5 are sorted before they are compared.
    ASSERT_TRUE(waitForHits(6));
    std::vector<std::string> paths;
    for (size_t i = 4; i < 6; ++i) paths.push_back(collector.requests()[i].path);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/collect", "/local.gif"}));
    t.setRemoteServerMode();
    t.trackPageview("/e");
    // One more hit, not two, brings the total to 7 now that only the remote server is used.
    ASSERT_TRUE(waitForHits(7));
    EXPECT_EQ(collector.requests().back().path, "/collect");
}

}  // namespace
