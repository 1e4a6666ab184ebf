// The purchase module: its parameters, the mode it builds, and when start-up goes on.
#include <gtest/gtest.h>

#include "core/app/ApplicationContext.h"
#include "core/iap/IAPModule.h"
#include "core/iap/IIAPManager.h"
#include "core/iap/events/IAPEvent.h"
#include "core/networking/NetworkServiceModule.h"
#include "core/networking/ServiceParams.h"
#include "platform/log/Log.h"
#include "support/StandinRig.h"

using core::iap::IAPModule;
using platform::data::Value;

namespace {
// Holds a whole application context with the purchase module in it. The rig is the first member
// and so is destroyed last, after the context and the modules that use it. The module and the
// service parameters are kept as shared pointers, so a test can still examine them once the
// context has them.
struct ModuleRig {
    testsupport::StandinRig rig{false};
    core::app::ApplicationContext context;
    std::shared_ptr<IAPModule> iap = std::make_shared<IAPModule>();
    std::shared_ptr<core::networking::ServiceParams> record = std::make_shared<core::networking::ServiceParams>();
    bool ready = false;

    void start(const Value& key, const Value& package, const Value& mode) {
        context.addModule(std::make_shared<core::networking::NetworkServiceModule>());
        context.addModule(iap);
        platform::data::Dict params;
        // A null value leaves the parameter out altogether, which is how the "absent" row differs
        // from the one with wrong types.
        if (!key.isNull()) params.set(IAPModule::PARAM_APP_PUBLIC_KEY, key);
        if (!package.isNull()) params.set(IAPModule::PARAM_APP_PACKAGE, package);
        if (!mode.isNull()) params.set(IAPModule::PARAM_DEFAULT_MODE, mode);
        params.set(IAPModule::PARAM_IAP_SERVICE_PARAMS, Value::shared(record));
        // The listener has to be in place before initialize, because without a usable mode the
        // context reports ready inside that call and the event would be missed.
        context.addEventListener("event.appContext.initialized", [this](platform::events::Event&) { ready = true; });
        context.initialize(params);
    }
};
}  // namespace

TEST(IAPModule, ReadsItsParametersAndBuildsTheModeTheIdNames) {
    // One set of parameters with what the module should make of it. A wrong type is not converted:
    // the text "1" and the number 2.5 both give mode 0, and a key of 5 counts as no key. An
    // unknown id such as 2 is kept as it was given, although no mode is built for it.
    struct Row {
        const char* what;
        Value key, package, mode;
        std::optional<std::string> wantKey, wantPackage;
        int wantMode;
        bool hasMode;
    };
    const std::string key = testsupport::StandinRig::billingKey().publicBase64();
    const Row rows[] = {
        {"as configured", key, "com.zintaro.game", 1, key, "com.zintaro.game", 1, true},
        {"test success", key, "p", 4, key, "p", 4, true},
        {"test failure", key, "p", 8, key, "p", 8, true},
        {"mode as text", key, "p", "1", key, "p", 0, false},
        {"absent", Value(), Value(), Value(), std::nullopt, std::nullopt, 0, false},
        {"wrong types", 5, true, 2.5, std::nullopt, std::nullopt, 0, false},
        {"unknown id", key, "p", 2, key, "p", 2, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ModuleRig m;
        platform::log::Capture log;
        m.start(r.key, r.package, r.mode);
        EXPECT_EQ(m.iap->appPublicKey(), r.wantKey);
        EXPECT_EQ(m.iap->appPackage(), r.wantPackage);
        EXPECT_EQ(m.iap->defaultMode(), r.wantMode);
        // Compares addresses, so the module has to hand out the very object it was given and not a
        // copy.
        EXPECT_EQ(m.iap->serviceParams().as<core::networking::ServiceParams>(), m.record.get());
        if (!r.hasMode) {
            EXPECT_TRUE(m.ready) << "no mode: ready at once";
            EXPECT_TRUE(log.contains("is unknown: coin packs cannot be bought"));
            // The manager exists even without a mode, so other code can still ask for it and learn
            // that purchases are unavailable.
            auto* manager = m.context.getRealization<core::iap::IIAPManager>();
            ASSERT_NE(manager, nullptr);
            EXPECT_FALSE(manager->isIAPAvailable());
            continue;
        }
        EXPECT_FALSE(m.ready) << "waits for the billing service";
        // Lets the billing service answer; until then the module holds back the start of the whole
        // context.
        m.rig.settle();
        EXPECT_TRUE(m.ready);
        auto* manager = m.context.getRealization<core::iap::IIAPManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->getMode(), 1) << "both device modes report id 1";
        EXPECT_TRUE(manager->isIAPAvailable());
        // Asking the module for an interface it does not provide gives null and no failure.
        EXPECT_TRUE(m.iap->getRealization("core::iap::Other").isNull());
    }
}

TEST(IAPModule, StartUpGoesOnWhateverTheBillingServiceAnswers) {
    // The wait is 0 where an answer or a missing extension settles the matter at once, and 10100
    // ms where only the 10 s limit ends the waiting.
    struct Row {
        const char* supported;
        const char* service;
        int64_t waitMs;
        bool available;
    };
    for (const Row& r : {Row{"ok", "ok", 0, true}, Row{"ok", "fail:no play store", 0, false}, Row{"fail", "ok", 0, false},
                         Row{"ok", "never", 10100, false}}) {
        ModuleRig m;
        // Both scripts are set before the start, since the module asks the billing service while
        // it initializes.
        m.rig.hub().script().set("billing", "supported", r.supported);
        m.rig.hub().script().set("billing", "startService", r.service);
        m.start(testsupport::StandinRig::billingKey().publicBase64(), "p", 1);
        EXPECT_FALSE(m.ready) << r.service << ": never inside the start";
        if (r.waitMs) {
            // For the silent service this stops at 9900 ms, still within the limit. The 300 ms
            // that follow lead to 10200 ms, past it. The other rows need only 1 ms, enough for an
            // answer that is not given inside the start.
            m.rig.advance(r.waitMs - 200, 500);
            EXPECT_FALSE(m.ready) << "still waiting";
        }
        m.rig.advance(r.waitMs ? 300 : 1);
        ASSERT_TRUE(m.ready) << r.supported << "/" << r.service;
        auto* manager = m.context.getRealization<core::iap::IIAPManager>();
        EXPECT_EQ(manager->isIAPAvailable(), r.available) << r.service;
        std::vector<std::string> seen;
        manager->addEventListener(core::iap::events::IAPEvent::EVENT_IAP_PURCHASE_FAILED,
                                  [&](platform::events::Event& e) { seen.push_back(e.data().dump()); });
        manager->purchaseIAPUnit("zintaro_coinpack_01");
        // No time passes between the purchase and this check, so the failure has to arrive during
        // the call. With billing available nothing is checked here, because the result would come
        // later.
        if (!r.available) EXPECT_EQ(seen, std::vector<std::string>{"null"}) << "answered before the call returns";
    }
}
