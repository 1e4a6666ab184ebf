#include <gtest/gtest.h>

#include "platform/native/AdMediation.h"
#include "platform/runtime/KeyCodes.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TextField.h"
#include "support/StandinRig.h"

using platform::native::AdMediation;
using testsupport::EventRecorder;
using testsupport::StandinRig;

namespace {

std::vector<std::string_view> kinds() {
    const auto& k = AdMediation::kinds();
    return {k.begin(), k.end()};
}

struct AdRig {
    StandinRig rig{false};
    platform::scene::Stage stage{480, 740};
    // A reference into the hub, so the rig that owns the hub is declared before it.
    AdMediation& ads = rig.hub().ads();
    AdRig(int flags = 0) {
        // The stage is asked for through this function, which captures the rig's address; the rig
        // must not be moved.
        ads.setStageProvider([this] { return &stage; });
        ads.start("0123456789abcdef0123456789abcdef", flags);
    }
    // Asks for the tag and waits the fetch out.
    void fill(AdMediation::AdObject& o, const std::string& tag) {
        // With automatic fetching on, the question itself starts the fetch; its answer is of no
        // interest here.
        o.isAvailable(tag);
        rig.advance(1100);
    }
    std::string countdown() const {
        auto* overlay = ads.overlay();
        // Gives an empty text when there is no overlay or no such field, so a comparison fails
        // without a crash.
        auto* t = overlay ? dynamic_cast<platform::scene::TextField*>(overlay->getChildByName("adCountdown")) : nullptr;
        return t ? t->text() : "";
    }
};

}  // namespace

TEST(AdMediationStandin, AnAskedTagFillsAfterTheFetchDelay) {
    AdRig r;
    EventRecorder events(r.ads.incentivized(), kinds());
    EXPECT_FALSE(r.ads.incentivized().isAvailable("OptInAd")) << "nothing is ready at first; the ask starts a fetch";
    r.rig.advance(900);
    EXPECT_FALSE(r.ads.incentivized().isAvailable("OptInAd"));
    // 900 + 200 = 1100 ms since the first ask: the fetch ends between the two checks, and the ask
    // at 900 ms does not start the wait afresh.
    r.rig.advance(200);
    EXPECT_TRUE(r.ads.incentivized().isAvailable("OptInAd"));
    EXPECT_FALSE(r.ads.interstitial().isAvailable("OptInAd")) << "each ad object has its own tags";
    EXPECT_FALSE(r.ads.incentivized().isAvailable("RescueLivesAd"));
    EXPECT_EQ(events.types(), (std::vector<std::string>{"ads.onLoaded", "ads.isAvailable"}));
    EXPECT_EQ(events.data()[0]["text"].str(), "OptInAd");
}

TEST(AdMediationStandin, WithoutAutomaticFetchingOnlyAFetchFills) {
    AdRig r(AdMediation::FLAG_DISABLE_AUTO_FETCH);
    EXPECT_FALSE(r.ads.interstitial().isAvailable("InterstitialAd"));
    // Twice the wait that normally fills a tag, so a fetch started by the ask would have shown
    // itself.
    r.rig.advance(2000);
    EXPECT_FALSE(r.ads.interstitial().isAvailable("InterstitialAd"));
    r.ads.interstitial().fetch("InterstitialAd");
    r.rig.advance(1100);
    EXPECT_TRUE(r.ads.interstitial().isAvailable("InterstitialAd"));
}

TEST(AdMediationStandin, FetchOutcomes) {
    struct Case {
        const char* outcome;
        int64_t wait;
        bool filled;
        std::vector<std::string> types;
    };
    // The two delayed cases bracket 3000 ms from both sides, at 2900 and 3100. The one that never
    // answers must report neither success nor failure, even after a minute.
    const Case cases[] = {
        {"fail:no fill", 1100, false, {"ads.fetchFailed"}},
        {"delay:3000", 2900, false, {}},
        {"delay:3000", 3100, true, {"ads.onLoaded", "ads.isAvailable"}},
        {"never", 60000, false, {}},
    };
    for (const auto& c : cases) {
        AdRig r;
        // Set before the fetch, so that the outcome applies to it.
        r.rig.hub().script().set("ads", "fetch", c.outcome);
        EventRecorder events(r.ads.interstitial(), kinds());
        r.ads.interstitial().fetch("InterstitialAd");
        r.rig.advance(c.wait);
        EXPECT_EQ(events.types(), c.types) << c.outcome;
        EXPECT_EQ(r.ads.interstitial().isAvailable("InterstitialAd"), c.filled) << c.outcome;
    }
}

TEST(AdMediationStandin, ShownAdsRunTheirCountdownAndEndAsThePlayerDoes) {
    struct Case {
        const char* name;
        bool rewarded;
        std::function<void(AdRig&)> play;
        std::vector<std::string> types;
    };
    // Waits go 100 ms past the countdown: 15100 for a rewarded ad of 15 s, 5100 for an
    // interstitial of 5 s. A rewarded ad closed at 14000 ms counts as incomplete, and its audio
    // still finishes before that is reported. Interstitials report only that they were shown and
    // hidden, whichever way they end.
    const Case cases[] = {
        {"rewarded watched", true, [](AdRig& r) { r.rig.advance(15100); },
         {"ads.didShow", "ads.onAudioStarted", "ads.onAudioFinished", "ads.isCompleted", "ads.didHide"}},
        {"rewarded closed early", true,
         [](AdRig& r) {
             r.rig.advance(14000);
             r.ads.close();
         },
         {"ads.didShow", "ads.onAudioStarted", "ads.onAudioFinished", "ads.isIncompleted", "ads.didHide"}},
        {"rewarded clicked then watched", true,
         [](AdRig& r) {
             r.ads.click();
             r.rig.advance(15100);
         },
         {"ads.didShow", "ads.onAudioStarted", "ads.didClick", "ads.onAudioFinished", "ads.isCompleted", "ads.didHide"}},
        {"rewarded, Back pressed during it: the ad takes the key and ignores it", true,
         [](AdRig& r) {
             r.rig.advance(1000);
             EXPECT_TRUE(r.ads.takeKey(true, platform::runtime::KEY_BACK));
             EXPECT_TRUE(r.ads.takeKey(false, platform::runtime::KEY_BACK));
             // 1000 + 14100 = 15100 ms in all, so the ad completes only if Back neither closed it
             // nor held up its countdown.
             r.rig.advance(14100);
             EXPECT_FALSE(r.ads.takeKey(true, platform::runtime::KEY_BACK)) << "no ad on screen: the game's key";
         },
         {"ads.didShow", "ads.onAudioStarted", "ads.onAudioFinished", "ads.isCompleted", "ads.didHide"}},
        {"interstitial watched", false, [](AdRig& r) { r.rig.advance(5100); }, {"ads.didShow", "ads.didHide"}},
        {"interstitial closed", false,
         [](AdRig& r) {
             r.rig.advance(1000);
             r.ads.close();
         },
         {"ads.didShow", "ads.didHide"}},
    };
    for (const auto& c : cases) {
        AdRig r;
        auto& object = c.rewarded ? r.ads.incentivized() : r.ads.interstitial();
        const std::string tag = c.rewarded ? "OptInAd" : "InterstitialAd";
        // Filled before the recorder exists, so the events of this first fetch are not in the
        // record.
        r.fill(object, tag);
        EventRecorder events(object, kinds());
        object.show(tag);
        EXPECT_EQ(r.ads.overlay(), nullptr) << c.name << ": shown on a later turn";
        r.rig.settle();
        ASSERT_NE(r.ads.overlay(), nullptr) << c.name;
        EXPECT_EQ(r.ads.overlay()->parent(), &r.stage);
        EXPECT_NE(r.ads.overlay()->getChildByName("adBody"), nullptr);
        EXPECT_NE(r.ads.overlay()->getChildByName("adClose"), nullptr);
        EXPECT_EQ(r.countdown(), c.rewarded ? "Reward in 15 s" : "Ad closes in 5 s") << c.name;
        c.play(r);
        EXPECT_EQ(r.ads.overlay(), nullptr) << c.name;
        // The overlay must be gone from the stage too, not merely forgotten by the ad service.
        EXPECT_EQ(r.stage.numChildren(), 0) << c.name;
        std::vector<std::string> seen;
        for (const auto& t : events.types())
            if (t != "ads.onLoaded" && t != "ads.isAvailable") seen.push_back(t);  // the refill after the show
        EXPECT_EQ(seen, c.types) << c.name;
    }
}

TEST(AdMediationStandin, AShowThatCannotHappenFails) {
    struct Case {
        const char* name;
        std::function<void(AdRig&)> prepare;
    };
    // In the last two cases the tag is filled first, so the failure comes from the show itself and
    // not from a missing ad.
    const Case cases[] = {
        {"nothing ready", [](AdRig&) {}},
        {"show fails", [](AdRig& r) {
             r.fill(r.ads.interstitial(), "InterstitialAd");
             r.rig.hub().script().set("ads", "show", "fail:renderer crashed");
         }},
        {"no screen", [](AdRig& r) {
             r.fill(r.ads.interstitial(), "InterstitialAd");
             // Takes away the stage after the fill, leaving the overlay nowhere to go.
             r.ads.setStageProvider(nullptr);
         }},
    };
    for (const auto& c : cases) {
        AdRig r;
        c.prepare(r);
        // Recording both kinds shows that the failure comes once and that no show was announced
        // before it.
        EventRecorder events(r.ads.interstitial(), {AdMediation::DID_FAIL, AdMediation::DID_SHOW});
        r.ads.interstitial().show("InterstitialAd");
        r.rig.settle();
        EXPECT_EQ(events.types(), std::vector<std::string>{"ads.didFail"}) << c.name;
        EXPECT_EQ(r.ads.overlay(), nullptr) << c.name;
    }
}
