#include <gtest/gtest.h>

#include "core/ads/heyzap/AdsModuleHeyzap.h"
#include "core/ads/heyzap/AdsProviderHeyzapMobileImpl.h"
#include "core/ads/heyzap/event/HeyzapAdEvent.h"
#include "core/app/ApplicationContext.h"
#include "platform/native/AdMediation.h"
#include "support/StandinRig.h"

using core::ads::heyzap::AdsModuleHeyzap;
using core::ads::heyzap::AdsProviderHeyzapMobileImpl;
using core::ads::heyzap::IHeyzapProvider;
using core::ads::heyzap::event::HeyzapAdEvent;
using platform::data::Value;
using platform::native::AdMediation;

TEST(AdsModuleHeyzap, ReadsItsAppIdAndFetchFlagAndOffersTheProvider) {
    struct Row {
        Value appId, flag;
        std::optional<std::string> wantId;
        bool wantFlag;
        const char* startCall;
    };
    // Only a boolean true switches automatic fetching off: the text "true" in the last row leaves
    // the flag false and the start call plain.
    const Row rows[] = {{"5e0f1a9c3b7d2e8f4a6c0b1d9e3f7a2c", Value(), "5e0f1a9c3b7d2e8f4a6c0b1d9e3f7a2c", false, "ads.start"},
                        {Value(), true, std::nullopt, true, "ads.start disableAutoFetch"},
                        {Value(), "true", std::nullopt, false, "ads.start"}};
    for (const Row& r : rows) {
        testsupport::StandinRig rig(false);
        {
            // The inner scope ends the context and the module before the rig they report to.
            core::app::ApplicationContext context;
            auto ads = std::make_shared<AdsModuleHeyzap>();
            context.addModule(ads);
            platform::data::Dict params;
            // A null in the row means the parameter is left out altogether, which is how a missing
            // app id comes to read as nullopt.
            if (!r.appId.isNull()) params.set(AdsModuleHeyzap::PARAM_APP_ID, r.appId);
            if (!r.flag.isNull()) params.set(AdsModuleHeyzap::PARAM_DISABLE_AUTO_FETCH, r.flag);
            bool ready = false;
            // Listening has to begin before initialize, because the event is dispatched during
            // that call and not on a later frame.
            context.addEventListener("event.appContext.initialized", [&](platform::events::Event&) { ready = true; });
            context.initialize(params);
            EXPECT_TRUE(ready) << "ready at once";
            EXPECT_EQ(ads->appId(), r.wantId);
            EXPECT_EQ(ads->disableAutoFetch(), r.wantFlag);
            EXPECT_NE(context.getRealization<IHeyzapProvider>(), nullptr);
            EXPECT_TRUE(ads->getRealization("core::ads::heyzap::Other").isNull());
            EXPECT_EQ(rig.hub().calls(), std::vector<std::string>{r.startCall}) << "the app id is never logged";
            ads->destroy();
        }
    }
}

TEST(AdsProvider, RoutesByTypeAndRenamesEveryServiceEvent) {
    testsupport::StandinRig rig(false);
    AdsProviderHeyzapMobileImpl provider("app");
    struct Route {
        int32_t type;
        const char* call;
    };
    // Type 1 goes to the interstitial object, while 2 and the unlisted 7 both go to the
    // incentivized one.
    for (const Route& r : {Route{1, "ads.interstitial.isAvailable InterstitialAd"}, Route{2, "ads.incentivized.isAvailable InterstitialAd"},
                           Route{7, "ads.incentivized.isAvailable InterstitialAd"}}) {
        rig.hub().clearCalls();
        provider.isAvailable(r.type, std::string("InterstitialAd"));
        ASSERT_FALSE(rig.hub().calls().empty());
        EXPECT_EQ(rig.hub().calls()[0], r.call) << r.type;
    }
    // Twelve kinds from each of the two ad objects.
    std::vector<std::string> heard;
    for (auto kind : AdMediation::kinds())
        provider.addEventListener(AdsProviderHeyzapMobileImpl::mapType(kind), [&](platform::events::Event& e) {
            // The cast is unchecked, so it relies on the provider dispatching its own event class
            // for each mapped type.
            auto& h = static_cast<HeyzapAdEvent&>(e);
            heard.push_back(e.type() + " " + std::to_string(h.adType()) + " " + h.tag().value_or("null"));
        });
    for (int object = 0; object < 2; ++object) {
        auto& source = object == 0 ? rig.hub().ads().interstitial() : rig.hub().ads().incentivized();
        // The "text" entry of the service's data is what arrives as the tag, and the ad type comes
        // from the object that dispatched.
        for (auto kind : AdMediation::kinds()) source.dispatchEventWith(kind, false, Value::map({{"text", "T"}}));
    }
    ASSERT_EQ(heard.size(), 24u);
    // The first twelve entries are the interstitial object's, so 12 + 2 is the same kind as 2 from
    // the incentivized object.
    EXPECT_EQ(heard[2], "event.heyzap.didHide 1 T");
    EXPECT_EQ(heard[12 + 2], "event.heyzap.didHide 2 T");
    EXPECT_EQ(heard[12 + 6], "event.heyzap.isCompleted 2 T");
    EXPECT_EQ(AdsProviderHeyzapMobileImpl::mapType("ads.somethingNew"), "ads.somethingNew") << "unknown kinds pass";
    provider.destroy();
    // Emptied so that the last check sees only what arrives after destroy.
    heard.clear();
    rig.hub().ads().incentivized().dispatchEventWith(AdMediation::DID_HIDE, false, Value::map({{"text", "T"}}));
    EXPECT_TRUE(heard.empty()) << "destroy stops listening";
}
