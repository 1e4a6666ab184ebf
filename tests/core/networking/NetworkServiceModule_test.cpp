// The web-service module, its creator and the shared parameter record.
#include "core/networking/NetworkServiceModule.h"

#include <gtest/gtest.h>

#include "core/app/ApplicationContext.h"
#include "core/common/logger/ErrorLog.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/services/CommonService.h"
#include "platform/log/Log.h"
#include "platform/runtime/Settings.h"

using namespace core;
using core::networking::ServiceParams;
using platform::data::Dict;

TEST(WebServiceParams, StoresTextsByKeyAndSharesThemByReference) {
    auto params = std::make_shared<ServiceParams>();
    // A key that was never set gives no value, not an empty text.
    EXPECT_FALSE(params->getData(ServiceParams::SALDOR_KEY).has_value());
    params->setData(ServiceParams::SALDOR_KEY, "tenant-one");
    params->setData(ServiceParams::SALDOR_KEY, "tenant-two");
    // Keys outside the known list are stored as well; the list does not limit what setData
    // accepts.
    params->setData("anyOtherKey", "kept");
    EXPECT_EQ(params->getData("saldorKey"), "tenant-two");
    EXPECT_EQ(params->getData("anyOtherKey"), "kept");
    auto holder = params;  // a second holder sees the first one's writes
    params->setData(ServiceParams::START_SERVER_TIME, "1700000000000");
    EXPECT_EQ(holder->getData("startServerTime"), "1700000000000");
    // The size and both ends pin the list of known keys, so adding or moving a key there means
    // updating these lines.
    EXPECT_EQ(ServiceParams::keys().size(), 26u);
    EXPECT_EQ(ServiceParams::keys().front(), "saldorCommonService");
    EXPECT_EQ(ServiceParams::keys().back(), "offerModuleUrl");
}

TEST(WebServiceParams, ComeFromSettingsAndSecretsNeverShow) {
    // Only names with the "webService." prefix belong to the parameters. The bare "saldorKey" at
    // the end is there to show that it is not picked up in place of the prefixed one.
    auto settings = platform::runtime::Settings::parse(R"({"webService.saldorKey":"tenant-key-words",
        "webService.userAuthToken":"tok.en.value","webService.verificationService":"",
        "webService.saldorCommonService":"https://ws.example/api","saldorKey":"not-this"})",
                                                       "settings.json");
    ServiceParams::markSecrets(settings);
    struct Case {
        std::string key;
        std::optional<std::string> value;
        bool secret;
    };
    // With a list of keys, only those are copied. This keeps the service address out of the record
    // although the settings hold it.
    const auto purchase = ServiceParams::fromSettings(
        settings, {ServiceParams::SALDOR_KEY, ServiceParams::USER_AUTH_TOKEN, ServiceParams::VERIFICATION_SERVICE});
    for (const Case& c : std::vector<Case>{{"saldorKey", "tenant-key-words", true},
                                           {"userAuthToken", "tok.en.value", true},
                                           {"verificationService", std::nullopt, false},  // empty: not set
                                           {"saldorCommonService", std::nullopt, false}}) {  // not asked for
        EXPECT_EQ(purchase->getData(c.key), c.value) << c.key;
        EXPECT_EQ(settings.isSecret("webService." + c.key), c.secret) << c.key;
    }
    // The description tells that a value is set without printing it.
    EXPECT_EQ(settings.describe("webService.saldorKey"), "webService.saldorKey (secret, set)");
    EXPECT_EQ(settings.describe("webService.userAuthToken"), "webService.userAuthToken (secret, set)");
    // Without a list of keys the address left out above is taken over as well.
    EXPECT_EQ(ServiceParams::fromSettings(settings)->getData("saldorCommonService"), "https://ws.example/api");
    for (const char* secret : {"md5Sign", "authorizationKey", "fb_app_accesstoken"}) EXPECT_TRUE(ServiceParams::isSecretKey(secret));
    for (const char* plain : {"login", "gameKey", "saldorCommonService"}) EXPECT_FALSE(ServiceParams::isSecretKey(plain));
}

TEST(WebServiceCreator, KeepsOneServicePerNameAndKind) {
    networking::NetworkServiceCreator creator;
    // The creator makes a service on first request and returns the same one afterwards, looked up
    // by name within its kind. It owns the service, so the pointer ends with removal.
    auto* a = creator.getCommonService("platform");
    EXPECT_EQ(creator.getCommonService("platform"), a);
    EXPECT_NE(creator.getCommonService("other"), a);
    EXPECT_NE(static_cast<void*>(creator.getAuthService("platform")), static_cast<void*>(a));  // another kind, another service
    EXPECT_FALSE(a->enabled());  // never initialised by the creator
    creator.removeCommonService("platform");
    // The pointer a is dangling from here on. The new service is not compared with it, since the
    // allocator may hand out the same address again.
    auto* fresh = creator.getCommonService("platform");
    EXPECT_FALSE(fresh->enabled());
    creator.removeCommonService("nobody");  // no effect
    // Removing another kind under the same name must leave the common service in place.
    creator.removeAssetService("platform");
    EXPECT_EQ(creator.getCommonService("platform"), fresh);
}

TEST(WebServiceCreator, AfterDestroyEveryNameGivesAFreshService) {
    networking::NetworkServiceCreator creator;
    // The getters return different types, so the shared base interface is what lets one loop start
    // all three.
    for (auto* s : std::vector<networking::services::IBaseNetworkService*>{
             creator.getCommonService("c"), creator.getAuthService("a"), creator.getAssetService("s")}) {
        // Initialising switches enabled on. That makes the later checks meaningful: a service that
        // had survived destroy would still report true.
        s->initialize(true, 1, std::make_shared<ServiceParams>());
        EXPECT_TRUE(s->enabled());
    }
    creator.destroy();
    EXPECT_FALSE(creator.getCommonService("c")->enabled());
    EXPECT_FALSE(creator.getAuthService("a")->enabled());
    EXPECT_FALSE(creator.getAssetService("s")->enabled());
}

TEST(WebServiceModule, IsReadyAtOnceAndOffersOnlyTheCreator) {
    app::ApplicationContext ctx;
    auto module = std::make_shared<networking::NetworkServiceModule>();
    // The module is added before the context is initialised, and the creator is then fetched
    // through the context by its interface.
    ctx.addModule(module);
    EXPECT_EQ(module->getModuleInfo()->getName(), "NetworkServiceModule");
    EXPECT_EQ(module->getModuleInfo()->getVersion(), "0.0.1 dev");
    EXPECT_TRUE(module->getModuleInfo()->getDependencies().empty());
    EXPECT_EQ(module->getInterfaces(), (std::vector<std::string>{"core::networking::INetworkServiceCreator"}));
    Dict params;
    ctx.initialize(params);
    auto* creator = ctx.getRealization<networking::INetworkServiceCreator>();
    ASSERT_NE(creator, nullptr);
    // The context must hand out the module's own creator, not a second one with services of its
    // own.
    EXPECT_EQ(creator, module->creator());

    std::vector<std::string> errors;
    // The callback is static and captures a local vector, so it has to be reset before this test
    // ends; otherwise a later error would write to a vector that no longer exists.
    common::logger::ErrorLog::callback = [&](const std::string& e) { errors.push_back(e); };
    platform::log::Capture log;
    // Asking for an interface the module does not offer gives a null value and exactly one error,
    // which also reaches the log.
    EXPECT_TRUE(module->getRealization("core::app::IApplicationContext").isNull());
    common::logger::ErrorLog::callback = nullptr;
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.at(0).find("interface not registred"), std::string::npos);
    EXPECT_TRUE(log.contains("interface not registred"));

    // Starts a service first, so that destroying the module has a live one to take down.
    creator->getCommonService("platform")->initialize(true, 5, std::make_shared<ServiceParams>());
    module->destroy();
    EXPECT_EQ(module->creator(), nullptr);
    // The module was destroyed already, so this also covers a context shutting down after one of
    // its modules. The creator pointer fetched above must not be used any more.
    ctx.destroy();
}
