/*
 * Checks the ad mediator from both sides: the calls it makes on its provider, and the bus events
 * and page views that come out. Three tests put a recording fake under it, on a wall clock moved
 * by hand, so that the gap between ads can be tested to the millisecond. The last runs the Heyzap
 * provider class over the desktop service of the test rig and compares whole sessions. The
 * mediator gets plain pointers to the bus, the analytics and the provider, so it is declared after
 * them and destroyed first.
 */
#include <gtest/gtest.h>

#include <set>

#include "ads/AdMediatorEvent.h"
#include "ads/HeyzapAdMediator.h"
#include "core/ads/heyzap/AdsProviderHeyzapMobileImpl.h"
#include "core/ads/heyzap/IHeyzapProvider.h"
#include "core/ads/heyzap/event/HeyzapAdEvent.h"
#include "core/eventbus/EventBusProxy.h"
#include "platform/native/AdMediation.h"
#include "platform/scene/Stage.h"
#include "support/RecordingAnalyticManager.h"
#include "support/StandinRig.h"

using ads::AdMediatorEvent;
using ads::HeyzapAdMediator;
using core::ads::heyzap::event::HeyzapAdEvent;
using platform::data::Value;

namespace {

// Answers from a set the test fills and writes down what it is asked. A fetch makes nothing ready
// by itself, and the two methods with empty bodies leave no trace, so exact comparisons of the
// calls do not see them.
class FakeProvider : public core::ads::heyzap::IHeyzapProvider {
public:
    // Pairs of ad type and tag. A missing tag is looked up as the empty text, though the call is
    // recorded with "null".
    std::set<std::pair<int32_t, std::string>> ready;
    std::vector<std::string> calls;
    void fetch(int32_t t, const std::optional<std::string>& tag) override { calls.push_back("fetch " + line(t, tag)); }
    bool isAvailable(int32_t t, const std::optional<std::string>& tag) override {
        calls.push_back("isAvailable " + line(t, tag));
        return ready.count({t, tag.value_or("")}) != 0;
    }
    void setUserIdentifier(const std::string&) override {}
    void show(int32_t t, const std::optional<std::string>& tag) override { calls.push_back("show " + line(t, tag)); }
    void destroy() override {}
    // Plays the service's part: the event goes out from this provider to whatever the mediator has
    // registered on it.
    void send(std::string_view type, int32_t adType, std::string tag) {
        HeyzapAdEvent e(type, adType, std::move(tag));
        dispatchEvent(e);
    }

private:
    static std::string line(int32_t t, const std::optional<std::string>& tag) {
        return std::to_string(t) + " " + tag.value_or("null");
    }
};

// The listeners cast each event to AdMediatorEvent unchecked, so only types sent as that class may
// stand here.
const std::vector<std::string_view> MEDIATOR_EVENTS = {AdMediatorEvent::EVENT_REWARD_CONFIRM, AdMediatorEvent::EVENT_AD_STARTED,
                                                       AdMediatorEvent::EVENT_AD_CLICKED,     AdMediatorEvent::EVENT_AD_FAILED,
                                                       AdMediatorEvent::EVENT_AD_STOPPED,     AdMediatorEvent::EVENT_READY};

// Puts a hand-moved clock in place of the wall clock and records each mediator event as its type
// and message, "null" when it has none.
struct MediatorRig {
    platform::runtime::ManualClock clock{0, 1'700'000'000'000};
    core::eventbus::EventBusProxy bus{static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr};
    testsupport::RecordingAnalyticManager analytics;
    std::vector<std::string> heard;
    platform::events::ListenerKey key = platform::events::ListenerKey::newToken();
    MediatorRig() {
        platform::runtime::setWallClock(&clock);
        for (auto t : MEDIATOR_EVENTS)
            bus.addEventListener(t, key, [this](platform::events::Event& e) {
                heard.push_back(e.type() + " " + static_cast<AdMediatorEvent&>(e).message().value_or("null"));
            });
    }
    // The wall clock is set for the whole program; without this a later test would read a clock
    // that is gone.
    ~MediatorRig() { platform::runtime::setWallClock(nullptr); }
};

}  // namespace

TEST(HeyzapAdMediator, PlacementsTheirTypesAndProviders) {
    MediatorRig r;
    FakeProvider provider;
    HeyzapAdMediator mediator(&r.bus, &r.analytics, &provider);
    struct Case {
        std::string placement;
        int32_t type;
        const char* provider;
    };
    // A placement the mediator has no name for is still shown, as type 2, but without a provider
    // name.
    for (const Case& c : {Case{mediator.interstitialAd(), 1, ""}, Case{mediator.optInAd(), 2, "Heyzap mediation"},
                          Case{mediator.rescueLivesAd(), 2, "Heyzap mediation"}, Case{mediator.rescueMovesAd(), 2, "Heyzap mediation"},
                          Case{"SomeOtherAd", 2, ""}}) {
        provider.calls.clear();
        // Just this pair is ready, so a placement asked for under the wrong type finds no ad and
        // showAd fails.
        provider.ready = {{c.type, c.placement}};
        // One millisecond past the 60 000 ms gap, or every round after the first would be refused.
        r.clock.advance(60001);
        EXPECT_TRUE(mediator.showAd(c.placement)) << c.placement;
        // One question and one show, in this order: the mediator must not show without asking, nor
        // fetch on the way.
        EXPECT_EQ(provider.calls, (std::vector<std::string>{"isAvailable " + std::to_string(c.type) + " " + c.placement,
                                                            "show " + std::to_string(c.type) + " " + c.placement}));
        auto it = mediator.currentAdProvider().find(c.placement);
        // No entry and an entry with an empty name both pass as "".
        EXPECT_EQ(it == mediator.currentAdProvider().end() ? "" : it->second, std::string(c.provider)) << c.placement;
    }
    // The first call recorded in the loop, thus from the interstitial round.
    EXPECT_EQ(r.analytics.calls.front(), "pageView AdPlacementFilled -1 {\"AdType\":\"InterstitialAd\"}");
    EXPECT_FALSE(mediator.playOptInAdImmediately());
    provider.calls.clear();
    mediator.preloadRescueMovesAd();
    mediator.preloadOptInAd();
    mediator.preloadInterstitialAd();
    mediator.preloadRescueLivesAd();
    // Four preloads but three fetches: the one for rescue moves, called first, must not reach the
    // provider.
    EXPECT_EQ(provider.calls, (std::vector<std::string>{"fetch 2 OptInAd", "fetch 1 InterstitialAd", "fetch 2 RescueLivesAd"}));
}

TEST(HeyzapAdMediator, TwelveKindsFromEitherObjectBecomeSixMediatorEvents) {
    MediatorRig r;
    FakeProvider provider;
    HeyzapAdMediator mediator(&r.bus, &r.analytics, &provider);
    // The tag carries the ad type, so the message of an event shows which round it came from.
    for (int32_t adType : {1, 2})
        for (auto kind : platform::native::AdMediation::kinds())
            provider.send(core::ads::heyzap::AdsProviderHeyzapMobileImpl::mapType(kind), adType, "tag" + std::to_string(adType));
    // In the order the service lists its kinds. The whole list is compared, so a kind that should
    // stay silent and one reported twice both fail the test.
    const std::vector<std::string> six = {"AdMediatorEvent.AdClicked", "AdMediatorEvent.AdFailed", "AdMediatorEvent.AdStopped",
                                          "AdMediatorEvent.AdStarted", "AdMediatorEvent.RewardConfirmed", "AdMediatorEvent.Ready"};
    std::vector<std::string> expected;
    for (const char* tag : {"tag1", "tag2"})
        for (const auto& t : six) expected.push_back(t + " " + tag);
    EXPECT_EQ(r.heard, expected);
}

TEST(HeyzapAdMediator, OneGapForAllPlacements) {
    struct Step {
        const char* name;
        int64_t advance;       // wall-clock ms before the call
        const char* placement;
        bool ready;
        bool shown;
    };
    // With the first call at 0, the second comes at 60 000 and is refused, as the gap must be
    // exceeded; the refusal does not move the start, so 60 001 passes. At 120 002 the gap is over
    // but no ad is ready, and yet a new gap begins, which refuses the call at 150 002. The last
    // step lands at -49 998, before the start of that gap, and a negative distance does not block.
    const Step steps[] = {
        {"first of the run", 0, "OptInAd", true, true},
        {"exactly 60 000 ms later", 60000, "InterstitialAd", true, false},
        {"60 001 ms after the last passing call", 1, "InterstitialAd", true, true},
        {"no ad ready", 60001, "InterstitialAd", false, false},
        {"the gap started all the same", 30000, "OptInAd", true, false},
        {"clock set back", -200000, "OptInAd", true, true},
    };
    MediatorRig r;
    FakeProvider provider;
    provider.ready = {{1, "InterstitialAd"}, {2, "OptInAd"}};
    HeyzapAdMediator mediator(&r.bus, &r.analytics, &provider);
    for (const Step& s : steps) {
        r.clock.advance(s.advance);
        // Type 1 is fixed here, so a step that is not ready has to name the interstitial.
        if (!s.ready) provider.ready.erase({1, s.placement});
        const size_t views = r.analytics.calls.size();
        EXPECT_EQ(mediator.showAd(s.placement), s.shown) << s.name;
        // A refused or unfilled call must not count as a page view.
        EXPECT_EQ(r.analytics.calls.size() - views, s.shown ? 1u : 0u) << s.name;
        // Puts back what a step without an ad took out; for the others the set stays the same.
        provider.ready.insert({1, "InterstitialAd"});
    }
    // The checks never start a gap of their own.
    r.clock.advance(60001);
    // Asked in a row with the clock standing still: had one check begun a gap, the next would come
    // 0 ms into it.
    EXPECT_TRUE(mediator.checkOptInAdAvailability());
    EXPECT_TRUE(mediator.checkInterstitialAdAvailability());
    EXPECT_TRUE(mediator.checkOptInAdAvailability());
}

// Whole ad sessions over the desktop ad service.
TEST(HeyzapAdMediator, Sessions) {
    struct Case {
        const char* name;
        const char* placement;
        // Runs between the call that makes the service fetch and the call under test; what is
        // heard meanwhile is dropped.
        std::function<void(testsupport::StandinRig&)> prepare;
        std::function<void(testsupport::StandinRig&)> play;
        // What showAd returns, which is true also when the player fails afterwards.
        bool shown;
        std::vector<std::string> heard;
    };
    // Long enough for the service to have the fetched ad ready.
    auto fill = [](testsupport::StandinRig& rig) { rig.advance(1100); };
    // The closing Ready in the first three shows that the service has fetched the tag again after
    // the ad stopped. Closing at 3000 ms leaves out the reward, and a failed show gives neither a
    // start nor a stop.
    const std::vector<Case> cases = {
        {"rewarded watched", "OptInAd", fill, [](auto& rig) { rig.advance(16500); }, true,
         {"AdMediatorEvent.AdStarted OptInAd", "AdMediatorEvent.RewardConfirmed OptInAd", "AdMediatorEvent.AdStopped OptInAd",
          "AdMediatorEvent.Ready OptInAd"}},
        {"rewarded closed early", "OptInAd", fill,
         [](auto& rig) {
             rig.advance(3000);
             rig.hub().ads().close();
             rig.advance(1100);
         },
         true, {"AdMediatorEvent.AdStarted OptInAd", "AdMediatorEvent.AdStopped OptInAd", "AdMediatorEvent.Ready OptInAd"}},
        {"interstitial clicked", "InterstitialAd", fill,
         [](auto& rig) {
             rig.advance(1000);
             rig.hub().ads().click();
             rig.advance(5500);
         },
         true,
         {"AdMediatorEvent.AdStarted InterstitialAd", "AdMediatorEvent.AdClicked InterstitialAd",
          "AdMediatorEvent.AdStopped InterstitialAd", "AdMediatorEvent.Ready InterstitialAd"}},
        {"failed", "InterstitialAd",
         [](auto& rig) {
             rig.advance(1100);
             // Set once the ad is filled, so the fetch succeeds and only the show fails.
             rig.hub().script().set("ads", "show", "fail:player crashed");
         },
         [](auto& rig) { rig.settle(); }, true, {"AdMediatorEvent.AdFailed InterstitialAd"}},
        {"unfilled", "OptInAd", fill,
         [](auto& rig) { rig.advance(2000); }, false, {}},
    };
    for (const auto& c : cases) {
        // New for each case, so that scripted failures and a running gap do not carry over to the
        // next.
        testsupport::StandinRig rig(false);
        platform::scene::Stage stage(480, 740);
        rig.hub().ads().setStageProvider([&stage] { return &stage; });
        // Has to be set before the first showAd, because that call already starts the fetch;
        // prepare would come too late.
        if (std::string(c.name) == "unfilled") rig.hub().script().set("ads", "fetch", "fail:no fill");
        core::eventbus::EventBusProxy bus{static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr};
        testsupport::RecordingAnalyticManager analytics;
        std::vector<std::string> heard;
        for (auto t : MEDIATOR_EVENTS)
            bus.addEventListener(t, [&heard](platform::events::Event& e) {
                heard.push_back(e.type() + " " + static_cast<AdMediatorEvent&>(e).message().value_or("null"));
            });
        {
            // The inner scope ends the mediator, then the provider, while the bus and the
            // analytics still exist.
            core::ads::heyzap::AdsProviderHeyzapMobileImpl provider("app");
            HeyzapAdMediator mediator(&bus, &analytics, &provider);
            (void)mediator.showAd(c.placement);  // asks first: the service fetches the tag
            // Ends the gap that the asking call began.
            rig.clock().advance(60001);
            c.prepare(rig);
            // Events of the asking and the filling are not part of the session.
            heard.clear();
            rig.clock().advance(60001);
            EXPECT_EQ(mediator.showAd(c.placement), c.shown) << c.name;
            c.play(rig);
            EXPECT_EQ(heard, c.heard) << c.name;
        }
    }
}
