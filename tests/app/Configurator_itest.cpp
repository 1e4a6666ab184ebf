// The device configurator: its modules and their start order, the parameter
// table with the settings behind it, the texture-set rule, the resolver, the
// analytics configuration and the persistent user id on a real SQLite file.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/AndroidApplication.h"
#include "app/AndroidApplicationConfigurator.h"
#include "core/ads/heyzap/AdsModuleHeyzap.h"
#include "core/analytic/AnalyticModule.h"
#include "core/animation/AnimationModule.h"
#include "core/app/ApplicationContext.h"
#include "core/app/ApplicationContextEvent.h"
#include "core/app/IScreenResolutionResolver.h"
#include "core/assets/AssetsModule.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "core/crypto/EncryptionModule.h"
#include "core/data/LaunchVars.h"
#include "core/eventbus/EventBusModule.h"
#include "core/fsm/FSMModule.h"
#include "core/gameservice/GameServicesModule.h"
#include "core/iap/IAPModule.h"
#include "core/social/GameServiceManager.h"
#include "core/localization/LocalizationModule.h"
#include "core/modules/IModule.h"
#include "core/networking/NetworkServiceModule.h"
#include "core/networking/ServiceParams.h"
#include "core/panels/PanelManagerModule.h"
#include "core/poolmanager/PoolManagerModule.h"
#include "core/saldor/SaldorModule.h"
#include "device/DeviceProperties.h"
#include "core/sounds/SoundModule.h"
#include "core/storage/StorageManagerLocalStore.h"
#include "core/storage/StorageModule.h"
#include "core/ui/GuiModule.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/display/NativeStage.h"
#include "platform/log/Log.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"
#include "platform/runtime/Settings.h"
#include "support/StandinRig.h"
#include "support/TempDir.h"
#include "zintaro/game/panels/RateGamePopup.h"
#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/DeviceMultipleProvidersSender.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/DataAccessor.h"

using app::AndroidApplicationConfigurator;
using platform::data::Value;

namespace {

// The trailing slash is part of the value: the parameter table is expected to hold this text with
// "assets/" joined directly to it.
std::string packageUrl() { return std::string(ZINTARO_PACKAGE_DIR) + "/"; }

// A configurator on its own temporary data folder. Members are destroyed in reverse order, so the
// configurator goes before the settings and the folder it was built on; keep config declared last.
struct Configured {
    testsupport::TempDir data{"zintaro-config"};
    platform::runtime::Settings settings;
    std::unique_ptr<AndroidApplicationConfigurator> config;

    explicit Configured(platform::runtime::Settings s = {}) : settings(std::move(s)) {
        // Passes the settings member, not the constructor's argument, whose contents have been
        // moved away by this point.
        config = std::make_unique<AndroidApplicationConfigurator>(AndroidApplicationConfigurator::Actions{}, packageUrl(),
                                                                  settings, data.path());
    }
    // Looks a key up in the finished parameter table. A key that is not there reads as the null
    // value, so a test row can state "nobody writes this" as Value() and compare it like any
    // other.
    const Value& param(std::string_view key) const {
        const Value* v = config->getModulesParameteres().find(key);
        return v ? *v : Value::null();
    }
};

template <class T>
bool is(const std::shared_ptr<core::modules::IModule>& m) {
    // The cast succeeds for T and for classes derived from it. Each instantiation has the same
    // signature, which lets the rows below store it as a plain function.
    return dynamic_cast<T*>(m.get()) != nullptr;
}

}  // namespace

TEST(Configurator, SeventeenModulesInRegistrationOrderWithNamesVersionsAndDependencies) {
    // One expected module. The position of a row is part of the expectation, since rows and
    // modules are compared index by index.
    struct Row {
        std::function<bool(const std::shared_ptr<core::modules::IModule>&)> isClass;
        std::string name, version;
        std::vector<std::string> dependencies;
    };
    const std::vector<Row> rows = {
        {is<core::assets::AssetsModule>, "AssetsModule", "1.0.2 dev", {}},
        {is<core::eventbus::EventBusModule>, "EventBusModule", "1.0.3 dev", {"PoolManagerModule"}},
        {is<core::poolmanager::PoolManagerModule>, "PoolManagerModule", "1.0.0", {}},
        {is<core::fsm::FSMModule>, "FSMModule", "1.0.2", {"EventBusModule"}},
        {is<core::sounds::SoundModule>, "SoundManagerModule", "1.0.3", {"AssetsModule"}},
        {is<core::animation::AnimationModule>, "AnimationModule", "1.0.0 dev", {"AssetsModule"}},
        {is<core::ui::GuiModule>, "GUI MODULE", "1.0.1 Dev", {"EventBusModule"}},
        {is<core::panels::PanelManagerModule>, "PanelManagerModule", "1.0.2 stable", {"FSMModule"}},
        {is<core::localization::LocalizationModule>, "LocalizationModule", "1.0.0 dev", {"EventBusModule", "AssetsModule"}},
        {is<core::storage::StorageModule>, "StorageModule", "1.0.0 dev", {}},
        {is<core::saldor::SaldorModule>, "SaldorModule", "1.0.0", {"EncryptionModule"}},
        {is<core::crypto::EncryptionModule>, "EncryptionModule", "1.0.0", {}},
        {is<core::analytic::AnalyticModule>, "AnalyticModule", "2.0.2", {}},
        {is<core::networking::NetworkServiceModule>, "NetworkServiceModule", "0.0.1 dev", {}},
        {is<core::gameservice::GameServicesModule>, "GameServicesModule", "1.0.4", {}},
        {is<core::iap::IAPModule>, "IAPModule", "1.0.2", {"NetworkServiceModule"}},
        {is<core::ads::heyzap::AdsModuleHeyzap>, "AdsModuleHeyzap", "1.0.0", {}},
    };
    Configured c;
    const auto& modules = c.config->getApplicationModules();
    // Fatal on purpose: the loop uses the row index on the module list, so a shorter list would be
    // read past its end.
    ASSERT_EQ(modules.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_TRUE(rows[i].isClass(modules[i]));
        EXPECT_EQ(modules[i]->getModuleInfo()->getName(), rows[i].name);
        // A module without a version reads as "none", which matches no row and so fails with a
        // readable message.
        EXPECT_EQ(modules[i]->getModuleInfo()->getVersion().value_or("none"), rows[i].version);
        EXPECT_EQ(modules[i]->getModuleInfo()->getDependencies(), rows[i].dependencies);
    }
}

TEST(Configurator, ModulesStartOneAtATimeInDependencyLayersUntilTheContextIsReady) {
    // Time moves only when the loop below advances this clock, so the start-up does not depend on
    // the speed of the machine.
    platform::runtime::ManualClock clock;
    platform::runtime::LoopQueue queue(&clock);
    // The main queue, the current audio device and the package root are process-wide. They are set
    // before the configurator is built and put back at the end, so that later tests do not meet
    // pointers to this test's locals.
    platform::runtime::LoopQueue::setMain(&queue);
    platform::audio::HeadlessAudio audio(&clock);
    platform::audio::AudioDevice::setCurrent(&audio);
    core::assets::fileManager::UrlLoading::setPackageRoot(ZINTARO_PACKAGE_DIR);
    {
        // The inner block makes the context and the configurator go first, while the queue and the
        // audio device they may still use are in place.
        Configured c;
        core::app::ApplicationContext context;
        context.setRealizationProvider(c.config->getRealizationProvider());
        for (const auto& m : c.config->getApplicationModules()) context.addModule(m);
        // Set by the listener, which is added before initialize() so that the event cannot be
        // missed.
        bool ready = false;
        context.addEventListener(core::app::ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED,
                                 [&](platform::events::Event&) { ready = true; });
        context.initialize(c.config->getModulesParameteres());
        // The order is built in layers. First come the eight modules without dependencies, in
        // registration order. Next are the five that need only those, such as EventBusModule after
        // PoolManagerModule. Then follow FSMModule, "GUI MODULE" and LocalizationModule, which
        // need EventBusModule, and last PanelManagerModule, which needs FSMModule. EventBusModule
        // is registered second but starts ninth.
        const std::vector<std::string> order = {
            "AssetsModule",   "PoolManagerModule", "StorageModule",      "EncryptionModule", "AnalyticModule",
            "NetworkServiceModule", "GameServicesModule", "AdsModuleHeyzap", "EventBusModule", "SoundManagerModule",
            "AnimationModule", "SaldorModule",     "IAPModule",          "FSMModule",        "GUI MODULE",
            "LocalizationModule", "PanelManagerModule"};
        // The whole order is already known when initialize() returns, although the modules have
        // not all started by then.
        EXPECT_EQ(context.registrator().solvedModules(), order);
        // The string tables load on later turns; the last module follows them.
        EXPECT_FALSE(ready);
        // At most 400 turns of 16 ms, which is 6.4 s on the manual clock. The limit turns a
        // start-up that never completes into a failed check instead of an endless loop.
        for (int i = 0; i < 400 && !ready; ++i) {
            clock.advance(16);
            queue.runTurn();
        }
        EXPECT_TRUE(ready);
        EXPECT_NE(context.getRealization<core::analytic::IAnalyticManager>(), nullptr);
        EXPECT_NE(context.getRealization<gameservice::IGameServicesProvider>(), nullptr);
        // Runs while the main queue is still set, before the block ends and the globals are
        // cleared.
        context.destroy();
    }
    core::assets::fileManager::UrlLoading::setPackageRoot({});
    platform::audio::AudioDevice::setCurrent(nullptr);
    platform::runtime::LoopQueue::setMain(nullptr);
}

TEST(Configurator, ParameterTableFromDefaultsAndFromSettings) {
    // One key with the value expected from empty settings and the value expected from the custom
    // ones. Equal values in both columns show that none of the custom settings reaches that key.
    struct Row {
        std::string key;
        Value withDefaults;
        Value withSettings;
    };
    // Only four settings are given. They change four rows of the table: the ads app id, the
    // purchase key, the package id and the encryption key.
    platform::runtime::Settings custom;
    custom.set("adsAppId", "0123456789abcdef0123456789abcdef");
    custom.set("billingPublicKey", "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA");
    custom.set("appPackageId", "org.example.zintaro");
    custom.set("encryptionKey", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
    const std::vector<Row> rows = {
        {"param.EventBusModule.usePoolManager", true, true},
        {"param.LocalizationModule.BaseAppLocation", packageUrl() + "assets/", packageUrl() + "assets/"},
        {"param.LocalizationModule.DefaultLocale", "en-US", "en-US"},
        {"param.LocalizationManager.SupportedLocales", "en-US,es-ES,fr-FR,de-DE,it-IT", "en-US,es-ES,fr-FR,de-DE,it-IT"},
        {"param.StorgeModule.localStoreName", "zintaroSO", "zintaroSO"},
        {"param.StorageModule.path", "/", "/"},
        {"param.AdsModuleHeyzapMobile.appId", "5e0f1a9c3b7d2e8f4a6c0b1d9e3f7a2c", "0123456789abcdef0123456789abcdef"},
        {"callbackTimeExpiration", 2000, 2000},
        {"gameSecret", "", ""},
        {"param.IAPModule.appPublicKey", "", "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA"},
        {"param.IAPModule.paramAppPackage", "com.zintaro.game", "org.example.zintaro"},
        {"param.IAPModule.defaultMode", 1, 1},
        {"param.EncryptionModule.key", Value(), "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8="},
        // Keys nobody writes, so that the module's default applies.
        {"param.AssetsModule.baseUrl", Value(), Value()},
        {"param.AnalyticModule.useFakeImplementation", Value(), Value()},
        {"param.GameServicesModule.useFakeImplementation", Value(), Value()},
        {"param.AdsModuleHeyzapMobile.disableAutoFetch", Value(), Value()},
        {"configurationParams", Value(), Value()},
    };
    // Both configurators live side by side, so the second one must not change what the first one
    // answers.
    Configured defaults;
    Configured withSettings(custom);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(defaults.param(r.key), r.withDefaults);
        EXPECT_EQ(withSettings.param(r.key), r.withSettings);
    }
    // The secrets are marked, so the settings never show them.
    for (const char* key : {"billingPublicKey", "encryptionKey", "webService.saldorKey", "webService.userAuthToken"})
        EXPECT_TRUE(withSettings.settings.isSecret(key)) << key;
    // "MIIB" is how the public key set above begins, so finding it would mean that the description
    // shows the value.
    EXPECT_EQ(withSettings.settings.describe("billingPublicKey").find("MIIB"), std::string::npos);
}

TEST(Configurator, OnePackageIdServesThePurchaseModuleAndTheStorePage) {
    // A case gives its settings as a list of pairs, applied in the order written, and the one
    // package id that both the purchase parameter and the store link must carry.
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> settings;
        std::string packageId, link;
    };
    // The part of the link that stays the same in every case; only the host before it and the
    // package id after it vary.
    const std::string page = "/store/apps/details?id=";
    const std::vector<Row> rows = {
        {"defaults", {}, "com.zintaro.game", "https://play.google.com" + page + "com.zintaro.game"},
        {"appPackageId", {{"appPackageId", "org.example.z"}}, "org.example.z", "https://play.google.com" + page + "org.example.z"},
        {"the earlier name", {{"storePackageId", "org.old.z"}}, "org.old.z", "https://play.google.com" + page + "org.old.z"},
        {"both: appPackageId wins", {{"storePackageId", "org.old.z"}, {"appPackageId", "org.new.z"}}, "org.new.z",
         "https://play.google.com" + page + "org.new.z"},
        {"an empty appPackageId", {{"storePackageId", "org.old.z"}, {"appPackageId", ""}}, "org.old.z",
         "https://play.google.com" + page + "org.old.z"},
        {"another store host", {{"storePageHost", "store.example:8443"}}, "com.zintaro.game",
         "https://store.example:8443" + page + "com.zintaro.game"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        platform::runtime::Settings settings;
        for (const auto& [k, v] : r.settings) settings.set(k, v);
        // Building the configurator is what passes the package id and the host on to the popup, so
        // it has to happen before the link is read.
        Configured c(settings);
        EXPECT_EQ(c.param("param.IAPModule.paramAppPackage"), Value(r.packageId));
        // The link is static state of the popup, not of the configurator, and each row overwrites
        // what the row before it left there.
        EXPECT_EQ(zintaro::game::panels::RateGamePopup::storePageLink(), std::optional<std::string>(r.link));
    }
    // Puts the popup's static host and package id back to their defaults, so tests that run later
    // in this process do not see the last row's store host.
    zintaro::game::panels::RateGamePopup::configure(zintaro::game::panels::RateGamePopup::DEFAULT_STORE_PAGE_HOST,
                                                    zintaro::game::panels::RateGamePopup::DEFAULT_APP_PACKAGE_ID);
}

TEST(Configurator, ServiceParamsCarryTheTenantKeyTokenAndVerificationUrlFromSettings) {
    using core::networking::ServiceParams;
    // Fetches the service record from the parameter table. A missing entry or one of another type
    // shows up as a null pointer, which is why each use starts with a fatal check.
    auto record = [](const Configured& c) {
        return c.param(core::iap::IAPModule::PARAM_IAP_SERVICE_PARAMS).as<ServiceParams>();
    };
    Configured defaults;
    ASSERT_NE(record(defaults), nullptr);
    // Without a setting the key has no value at all, which differs from an empty text; the same
    // goes for the token. Only the verification address has a default.
    EXPECT_FALSE(record(defaults)->getData(ServiceParams::SALDOR_KEY));
    EXPECT_FALSE(record(defaults)->getData(ServiceParams::USER_AUTH_TOKEN));
    EXPECT_EQ(record(defaults)->getData(ServiceParams::VERIFICATION_SERVICE).value_or(""),
              AndroidApplicationConfigurator::DEFAULT_VERIFICATION_SERVICE);

    platform::runtime::Settings s;
    s.set("webService.saldorKey", "quanta-ledger-sample-holly");
    s.set("webService.userAuthToken", "31415926.2718281828.Qw3Er5Ty7Ui9Op1As3Df5Gh7Jk9L");
    s.set("webService.verificationService", "https://verify.example.org/v1");
    // Capturing starts before the configurator is built, so whatever its construction logs about
    // these settings is searched too.
    platform::log::Capture log;
    Configured set(s);
    ASSERT_NE(record(set), nullptr);
    EXPECT_EQ(record(set)->getData(ServiceParams::SALDOR_KEY).value_or(""), "quanta-ledger-sample-holly");
    EXPECT_EQ(record(set)->getData(ServiceParams::USER_AUTH_TOKEN).value_or(""),
              "31415926.2718281828.Qw3Er5Ty7Ui9Op1As3Df5Gh7Jk9L");
    EXPECT_EQ(record(set)->getData(ServiceParams::VERIFICATION_SERVICE).value_or(""), "https://verify.example.org/v1");
    // Searches for the first part of each secret only, so a shortened or cut-off value in the log
    // is found as well.
    EXPECT_FALSE(log.contains("quanta-ledger")) << "a secret reached the log";
    EXPECT_FALSE(log.contains("31415926")) << "a secret reached the log";
}

TEST(Configurator, TextureSetFollowsTheLongerStageSideAndTheProfile) {
    // A stage size and device profile with the texture set they must lead to.
    struct Row {
        int width, height;
        std::string profile;
        int set;
    };
    // The rows pin the limit from both sides: a longer side of 1728 gives set 2 and one of 1727
    // gives set 1. Width and height may be swapped without effect. The "baseline" profile gives
    // set 1 even at 1080x1920, where "baselineExtended" gives set 2.
    const Row rows[] = {
        {1080, 1920, "baselineExtended", 2}, {720, 1280, "baselineExtended", 1}, {1728, 100, "baselineExtended", 2},
        {100, 1727, "baselineExtended", 1},  {1920, 1080, "baselineExtended", 2}, {1080, 1920, "baseline", 1},
        {480, 740, "baselineExtended", 1},
    };
    Configured c;
    // 0 stands for "not chosen yet"; the rows expect only 1 or 2 once there is a stage.
    EXPECT_EQ(c.config->getAssetsSubFolderIndexForTextures(), 0) << "no set before the first stage";
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height) + " " + r.profile);
        // The profile source has to be in place before setStage(), because the set is checked
        // right after that call and must already reflect the profile.
        c.config->setProfileSource([p = r.profile] { return p; });
        platform::display::NativeStage stage(r.width, r.height, false, ZINTARO_PACKAGE_DIR);
        c.config->setStage(Value::ref<platform::display::NativeStage>(&stage));
        EXPECT_EQ(c.config->getAssetsSubFolderIndexForTextures(), r.set);
        // The choice is also written to a static that the game's asset list uses, so both places
        // must agree after every stage.
        EXPECT_EQ(zintaro::game::settings::AssetsList::resolutionIndex, r.set);
        EXPECT_EQ(c.config->getStage().as<platform::display::NativeStage>(), &stage);
    }
    // The static outlives this test; it is left at set 1 whatever the last row chose.
    zintaro::game::settings::AssetsList::resolutionIndex = 1;
}

TEST(Configurator, TheContextFindsTheResolverBeforeAnyModuleStarts) {
    Configured c;
    core::app::ApplicationContext context;
    context.setRealizationProvider(c.config->getRealizationProvider());
    // The cast gives the address of the interface part of the configurator. With several base
    // classes that can differ from the address of the object itself, so comparing with the plain
    // pointer could fail.
    EXPECT_EQ(context.getRealization<core::app::IScreenResolutionResolver>(),
              static_cast<core::app::IScreenResolutionResolver*>(c.config.get()));
    // No module was added and initialize() was not called, so the lookups in this test are served
    // by the provider alone.
    EXPECT_FALSE(context.isInitialized());
    // Entered twice (framework step and device step): replaced in place.
    EXPECT_EQ(c.config->realizations().getKeyAt(0), core::app::IScreenResolutionResolver::QUALIFIED_NAME);
    // The game service manager is registered under its own class.
    ASSERT_NE(context.getRealization<core::social::GameServiceManager>(), nullptr);
    // Both ways of asking must give the same object; two managers would each keep their own state.
    EXPECT_EQ(context.getRealization<core::social::GameServiceManager>(),
              c.config->getRealization<core::social::GameServiceManager>());
}

TEST(Configurator, AsksTheDeviceForItsPropertiesOnce) {
    // The rig has to exist before the configurator, since its hub records the device calls made
    // during construction.
    testsupport::StandinRig rig(false);
    const auto deviceCalls = [&] {
        std::vector<std::string> calls;
        for (const auto& call : rig.hub().calls())
            if (call.rfind("deviceInfo.", 0) == 0) calls.push_back(call);
        return calls;
    };
    // The complete expected sequence, so an extra call fails the comparison as surely as a missing
    // one.
    const std::vector<std::string> asked{"deviceInfo.create", "deviceInfo.setDebug false", "deviceInfo.parse"};
    Configured c;
    EXPECT_EQ(deviceCalls(), asked);
    // Lets the queued work finish, because the device properties are read below.
    rig.settle();
    // The desktop is what it is: no Android, the version of the kernel it runs.
    EXPECT_FALSE(device::DeviceProperties::isAndroid());
    // NaN would mean that no version was read. It is unequal even to itself, so isnan() is the way
    // to test for it.
    EXPECT_FALSE(std::isnan(device::DeviceProperties::OSVersion()));
    // Destroying the configurator and settling again must add no call, so the list is still the
    // same three entries.
    c.config.reset();
    rig.settle();
    EXPECT_EQ(deviceCalls(), asked);
}

namespace {
// Runs the application's analytics step on its own.
class AnalyticsStep : public app::AndroidApplication {
public:
    using AndroidApplication::AndroidApplication;
    // Makes the inherited step callable from a test, so the parameters can be checked without
    // starting the application.
    void run(platform::data::Dict& params) { setAnalyticsParams(params); }
};

// Runs the analytics step once, with or without a launch key, and returns the configuration it
// wrote, or null if there is none of that type. The full parameter table is copied to written when
// the caller asks for it.
std::shared_ptr<tavrin::analytics::AnalyticConfiguration> analyticsWith(const Configured& c,
                                                                        std::optional<std::string> sessionKey,
                                                                        platform::data::Dict* written = nullptr) {
    core::data::LaunchVars vars;
    platform::runtime::LaunchParameters parameters;
    // An absent key and an empty one are different inputs: nullopt leaves the parameter out, while
    // an empty text sets it.
    if (sessionKey) parameters.set("TelemetricsSessionKey", *sessionKey);
    vars.initialize(parameters);
    // The accessor is a process-wide instance and gets a pointer to a local variable. It is
    // therefore cleared straight after the step, before that variable goes out of scope.
    zintaro::game::settings::DataAccessor::instance().setLaunchVars(&vars);
    AnalyticsStep step(*c.config);
    platform::data::Dict params;
    step.run(params);
    zintaro::game::settings::DataAccessor::instance().setLaunchVars(nullptr);
    if (written) *written = params;
    const Value* v = params.find(core::analytic::AnalyticModule::PARAM_CONFIGURATION);
    // The type is checked here because the static cast below does not check it.
    if (!v || !v->as<tavrin::analytics::AnalyticConfiguration>()) return nullptr;
    // The result shares ownership with the value in the table, so the configuration stays alive
    // when the local table is destroyed on return.
    return std::static_pointer_cast<tavrin::analytics::AnalyticConfiguration>(v->objectRef()->owner);
}
}  // namespace

TEST(Configurator, AnalyticsSessionIdIsTheLaunchParameterOrAFreshGuid) {
    Configured c;
    // A launch key and whether a newly made id must take its place.
    struct Row {
        std::optional<std::string> key;
        bool fresh;
    };
    // A key that no event could carry (longer than a payload value may be) is refused.
    const Row rows[] = {{std::nullopt, true},
                        {std::string(), true},
                        {std::string("session-42"), false},
                        {std::string(255, 's'), false},
                        {std::string(256, 's'), true}};
    platform::log::Capture log;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key.value_or("(absent)"));
        // The step runs twice with the same key. Two runs tell a fresh id, which must differ, from
        // a given key, which must come back unchanged both times.
        auto first = analyticsWith(c, r.key);
        auto second = analyticsWith(c, r.key);
        ASSERT_TRUE(first && second);
        const auto& a = first->taInfo()->sessionInfo()->sessionId();
        const auto& b = second->taInfo()->sessionInfo()->sessionId();
        // Both ids are optional, so they are checked before they are dereferenced.
        ASSERT_TRUE(a && b);
        if (r.fresh) {
            // A GUID as text has 32 hexadecimal digits and 4 hyphens, which makes 36 characters.
            EXPECT_EQ(a->size(), 36u);
            EXPECT_NE(*a, *b) << "each start gets its own session";
        } else {
            EXPECT_EQ(*a, *r.key);
            EXPECT_EQ(*b, *r.key);
        }
    }
    // Only the row with 256 characters is refused, and each row runs the step twice, so the line
    // appears two times. The key of exactly 255 characters passes without a line.
    EXPECT_EQ(log.count("the launch parameter TelemetricsSessionKey is longer than 255 characters; a fresh session id is used"),
              2u);
    // The warning may name the parameter but must not repeat the refused value.
    for (const auto& e : log.entries()) EXPECT_EQ(e.text.find(std::string(256, 's')), std::string::npos);
}

TEST(Configurator, EmptyOrRefusedTelemetrySettingsTurnTheirPartOffWithOneLine) {
    // One setting with the log line it must cause. A count of 0 means that the line must be
    // absent. The two flags tell whether the fake analytics is chosen and whether the mobile
    // tracker stays on.
    struct Row {
        const char* key;
        const char* value;
        const char* line;
        size_t lines;
        bool fake, mobile;
    };
    const Row rows[] = {
        {"SecureTavrinServerUrl", "", "no telemetry server (SecureTavrinServerUrl is empty)", 1, true, true},
        // Events carry the player's ids: never in the clear.
        {"SecureTavrinServerUrl", "http://telemetry.example.org/",
         "analytics is off: the setting SecureTavrinServerUrl is refused (the telemetry URL is plain http to a host that "
         "is not loopback)",
         1, true, true},
        {"SecureTavrinServerUrl", "http://127.0.0.1:9/", "analytics is off", 0, false, true},
        {"GAMTrackingId", "", "no Google Analytics mobile property (GAMTrackingId is empty)", 1, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.key) + "=" + r.value);
        platform::runtime::Settings s;
        s.set(r.key, r.value);
        Configured c(s);
        // Starts after the configurator is built, so the counts cover the lines of the analytics
        // step alone.
        platform::log::Capture log;
        platform::data::Dict params;
        auto conf = analyticsWith(c, std::nullopt, &params);
        ASSERT_TRUE(conf);
        EXPECT_EQ(log.count(r.line), r.lines);
        const Value* fake = params.find(core::analytic::AnalyticModule::PARAM_USE_FAKE_IMPLEMENTATION);
        // The parameter may be missing altogether, which counts as "not fake" here.
        EXPECT_EQ(fake && fake->isTrue(), r.fake);
        EXPECT_EQ(conf->useGoogleAnalyticMobile(), r.mobile);
        // The record must be present exactly when the flag is on, so a reader may rely on either
        // one.
        EXPECT_EQ(conf->gamInfo() != nullptr, r.mobile);
    }
}

TEST(Configurator, AnalyticsConfigurationRecords) {
    platform::runtime::Settings s;
    s.set("GAMTrackingId", "UA-12345678-9");
    s.set("SecureTavrinServerUrl", "https://telemetry.example.org/");
    // Runs the same checks on the default settings and on the custom ones; only the tracking id
    // and the server address differ between the two.
    for (const bool custom : {false, true}) {
        SCOPED_TRACE(custom ? "settings" : "defaults");
        Configured c(custom ? s : platform::runtime::Settings{});
        auto conf = analyticsWith(c, std::nullopt);
        ASSERT_TRUE(conf);
        EXPECT_FALSE(conf->useGoogleAnalytic());
        EXPECT_EQ(conf->gaInfo(), nullptr);
        // So the senders make no web tracker.
        EXPECT_EQ(tavrin::analytics::DeviceMultipleProvidersSender(conf, "https://telemetry.zintaro.invalid/").gaSender(), nullptr);
        EXPECT_FALSE(conf->useTapjoy());
        EXPECT_EQ(conf->tjInfo(), nullptr);
        EXPECT_FALSE(conf->useTavrinAnalytic());
        EXPECT_TRUE(conf->useGoogleAnalyticMobile());
        EXPECT_EQ(conf->gamMinEventImportanceToSkip(), 1000);
        EXPECT_EQ(conf->gamInfo()->trackingId(), custom ? "UA-12345678-9" : "UA-10000000-1");
        const auto& ta = *conf->taInfo();
        // The HTTPS address, whatever the secure-view flag says.
        EXPECT_EQ(ta.tavrinServerUrl(), custom ? "https://telemetry.example.org/" : "https://telemetry.zintaro.invalid/");
        // Compares addresses, not contents: the configuration must refer to the one shared Silent
        // object.
        EXPECT_EQ(&ta.validationOptions(), &tavrin::analytics::sdk::ValidationOptions::Silent());
        // Events wait on disk until the server has them.
        EXPECT_TRUE(ta.settings()->usePersistentStorage());
        EXPECT_EQ(ta.settings()->batchMessagesCount(), 20);
        EXPECT_EQ(ta.inputState()->toString(), "Mouse");
        EXPECT_EQ(ta.sessionInfo()->appVersion(), "1.14.1");
        // Both ids have the length of a GUID written as text, 32 digits and 4 hyphens.
        EXPECT_EQ(ta.sessionInfo()->appId().size(), 36u);
        EXPECT_EQ(ta.sessionInfo()->hostId().size(), 36u);
    }
}

TEST(Configurator, UserIdIsWrittenOnceAndKeptAcrossRestarts) {
    testsupport::TempDir data{"zintaro-userid"};
    platform::runtime::Settings settings;
    // Each call stands for one start of the application. The configurator is a temporary that is
    // destroyed before the call returns, and the next call opens the same data folder again. The
    // id is returned as a copy, so it outlives the configurator.
    auto start = [&] {
        return AndroidApplicationConfigurator(AndroidApplicationConfigurator::Actions{}, packageUrl(), settings,
                                              data.path())
            .userId();
    };
    const std::optional<std::string> first = start();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 36u);
    // Two further starts must read the stored id back instead of making a new one.
    EXPECT_EQ(start(), first);
    EXPECT_EQ(start(), first);
    // In its own store "ZintaroSO", not in the game's "zintaroSO".
    core::storage::StorageManagerLocalStore own(std::string("ZintaroSO"), std::string("/"), data.path());
    // Reads through a separate store object on the same folder, which shows that the id was
    // written to disk and not just remembered. The two store names differ only in the case of
    // their first letter.
    EXPECT_EQ(own.loadData("ZintaroUserID"), Value(*first));
    core::storage::StorageManagerLocalStore game(std::string("zintaroSO"), std::string("/"), data.path());
    EXPECT_TRUE(game.loadData("ZintaroUserID").isNull());
}

TEST(Configurator, LocalisationBaseIsTheBaseUrlAndAssets) {
    testsupport::TempDir data;
    platform::runtime::Settings settings;
    // The base configurator is given no package address, so its location stays relative, while the
    // device configurator puts the package address in front of the same "assets/".
    zintaro::app::BaseApplicationConfigurator base({}, data.path());
    EXPECT_EQ(*base.getModulesParameteres().find(core::localization::LocalizationModule::PARAM_BASE_LOCATION), Value("assets/"));
    AndroidApplicationConfigurator device({}, "/opt/zintaro/package/", settings, data.path());
    EXPECT_EQ(*device.getModulesParameteres().find(core::localization::LocalizationModule::PARAM_BASE_LOCATION),
              Value("/opt/zintaro/package/assets/"));
}
