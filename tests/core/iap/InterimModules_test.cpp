// The purchase and ad modules before their services exist: they read their
// parameters, report ready at once and offer nothing.
#include <gtest/gtest.h>

#include "core/ads/heyzap/AdsModuleHeyzap.h"
#include "core/app/ApplicationContext.h"
#include "core/iap/IAPModule.h"
#include "core/networking/NetworkServiceModule.h"
#include "core/networking/ServiceParams.h"

using core::ads::heyzap::AdsModuleHeyzap;
using core::iap::IAPModule;
using platform::data::Value;

// Runs a table of parameter sets through the full start of a context, so the getters are checked
// after a real initialize and not on a bare module.
TEST(InterimModules, PurchaseModuleReadsItsParameters) {
    struct Row {
        const char* what;
        // A null Value stands for a parameter that is left out; the row then never sets its key.
        Value key, package, mode;
        std::optional<std::string> wantKey, wantPackage;
        // Whatever is not a number reads as 0: the absent mode and the text "1" both give 0, while
        // the number 4 comes through unchanged.
        int wantMode;
    };
    const Row rows[] = {
        {"as configured", "MIIB", "com.zintaro.game", 1, "MIIB", "com.zintaro.game", 1},
        {"absent", Value(), Value(), Value(), std::nullopt, std::nullopt, 0},
        {"wrong types", 5, true, "1", std::nullopt, std::nullopt, 0},
        {"test mode", "k", "p", 4, "k", "p", 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        core::app::ApplicationContext context;
        auto network = std::make_shared<core::networking::NetworkServiceModule>();
        auto iap = std::make_shared<IAPModule>();
        context.addModule(network);
        context.addModule(iap);
        platform::data::Dict params;
        if (!r.key.isNull()) params.set(IAPModule::PARAM_APP_PUBLIC_KEY, r.key);
        if (!r.package.isNull()) params.set(IAPModule::PARAM_APP_PACKAGE, r.package);
        if (!r.mode.isNull()) params.set(IAPModule::PARAM_DEFAULT_MODE, r.mode);
        auto record = std::make_shared<core::networking::ServiceParams>();
        // The record goes in as a shared object, and the last check compares its address, so the
        // module must hand back this very object and not a copy.
        params.set(IAPModule::PARAM_IAP_SERVICE_PARAMS, Value::shared(record));
        bool ready = false;
        // The listener has to be in place before initialize, because the event fires inside that
        // call and no loop is turned here.
        context.addEventListener("event.appContext.initialized", [&](platform::events::Event&) { ready = true; });
        context.initialize(params);
        EXPECT_TRUE(ready) << "ready at once";
        EXPECT_EQ(iap->appPublicKey(), r.wantKey);
        EXPECT_EQ(iap->appPackage(), r.wantPackage);
        EXPECT_EQ(iap->defaultMode(), r.wantMode);
        EXPECT_EQ(iap->serviceParams().as<core::networking::ServiceParams>(), record.get());
    }
}

// The flag must be a real boolean. The text "true" in the last row leaves it false, and so does a
// missing flag.
TEST(InterimModules, AdModuleReadsItsAppIdAndFetchFlag) {
    struct Row {
        Value appId, flag;
        std::optional<std::string> wantId;
        bool wantFlag;
    };
    const Row rows[] = {{"5e0f1a9c3b7d2e8f4a6c0b1d9e3f7a2c", Value(), "5e0f1a9c3b7d2e8f4a6c0b1d9e3f7a2c", false},
                        {Value(), true, std::nullopt, true},
                        {Value(), "true", std::nullopt, false}};
    for (const Row& r : rows) {
        core::app::ApplicationContext context;
        auto ads = std::make_shared<AdsModuleHeyzap>();
        context.addModule(ads);
        platform::data::Dict params;
        // An absent id must come back as nullopt, so the key is left out here instead of being set
        // to null.
        if (!r.appId.isNull()) params.set(AdsModuleHeyzap::PARAM_APP_ID, r.appId);
        if (!r.flag.isNull()) params.set(AdsModuleHeyzap::PARAM_DISABLE_AUTO_FETCH, r.flag);
        context.initialize(params);
        EXPECT_EQ(ads->appId(), r.wantId);
        EXPECT_EQ(ads->disableAutoFetch(), r.wantFlag);
        // The module offers no interfaces even when it has been given an app id.
        EXPECT_TRUE(ads->getInterfaces().empty());
    }
}
