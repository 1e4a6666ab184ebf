/*
 * Assembles the running app: the constructor registers modules and services and fills their
 * parameters from the settings, and later calls choose the texture set and create the game. Secret
 * settings are marked before any is read, and missing purchase keys are reported by name only. The
 * texture choice is made in setStage, which needs the stage and, for the profile, the running
 * scene. The chosen index is kept both here and in a static of the asset list, and the two must
 * stay equal.
 */
#include "app/AndroidApplicationConfigurator.h"

#include <algorithm>
#include <exception>

#include "core/ads/heyzap/AdsModuleHeyzap.h"
#include "core/analytic/AnalyticModule.h"
#include "core/app/Application.h"
#include "core/app/IApplicationView.h"
#include "core/crypto/EncryptionModule.h"
#include "game/AndroidGame.h"
#include "game/fsm/AndroidAppFsmConfiguration.h"
#include "core/gameservice/GameServicesModule.h"
#include "core/iap/IAPConstants.h"
#include "core/iap/IAPModule.h"
#include "core/localization/LocalizationModule.h"
#include "core/networking/NetworkServiceModule.h"
#include "core/networking/ServiceParams.h"
#include "core/saldor/SaldorModule.h"
#include "core/social/GameServiceManager.h"
#include "game/notifications/PushNotificationsManager.h"
#include "core/storage/StorageManagerLocalStore.h"
#include "device/DeviceProperties.h"
#include "platform/crypto/Guid.h"
#include "platform/display/GpuScene.h"
#include "platform/display/NativeStage.h"
#include "platform/log/Log.h"
#include "platform/runtime/Settings.h"
#include "zintaro/game/panels/RateGamePopup.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/ScreenResolution.h"

namespace app {

namespace {
constexpr const char* LOG = "app";

// Looks up the view when called, not when the configurator is built. Without a view or a scene it
// gives an empty string, and the texture set then follows from size alone.
std::string runningProfile() {
    core::app::IApplicationView* view = core::app::Application::view();
    return view && view->scene() ? view->scene()->profile() : std::string();
}
}  // namespace

AndroidApplicationConfigurator::AndroidApplicationConfigurator(Actions actions, std::string baseUrl,
                                                               platform::runtime::Settings& settings,
                                                               std::filesystem::path dataDir)
    : BaseApplicationConfigurator(std::move(actions), std::move(dataDir)),
      _baseUrl(std::move(baseUrl)),
      _settings(settings),
      _profileSource(runningProfile) {
    using core::networking::ServiceParams;
    // Must stay ahead of the reads below, so that the settings object knows which values are
    // secret before they are used.
    _settings.markSecret(SETTING_BILLING_PUBLIC_KEY);
    _settings.markSecret(std::string(core::crypto::EncryptionModule::SETTING_KEY));
    ServiceParams::markSecrets(_settings);

    addModule(std::make_shared<core::saldor::SaldorModule>());
    addModule(std::make_shared<core::crypto::EncryptionModule>());
    addModule(std::make_shared<core::analytic::AnalyticModule>());
    addModule(std::make_shared<core::networking::NetworkServiceModule>());
    addModule(std::make_shared<core::gameservice::GameServicesModule>());
    addModule(std::make_shared<core::iap::IAPModule>());
    // Needs the data folder that the base constructor has stored; the constructor's own dataDir
    // argument has been moved from by now.
    createUserId();
    addModule(std::make_shared<core::ads::heyzap::AdsModuleHeyzap>());
    _deviceProperties = std::make_unique<device::DeviceProperties>();

    // The text is joined as it is, so the base must end in "/": "app/" gives "app/assets/", but
    // "app" would give "appassets/". The member is read because the argument was moved into it.
    _params.set(core::localization::LocalizationModule::PARAM_BASE_LOCATION, _baseUrl + "assets/");
    _params.set(core::ads::heyzap::AdsModuleHeyzap::PARAM_APP_ID, _settings.text(SETTING_ADS_APP_ID, DEFAULT_ADS_APP_ID));
    _params.set(core::saldor::SaldorModule::PARAM_CALLBACK_TIME_EXPIRATION, 2000);
    _params.set(core::saldor::SaldorModule::PARAM_GAME_SECRET, "");
    _params.set(core::iap::IAPModule::PARAM_APP_PUBLIC_KEY, _settings.text(SETTING_BILLING_PUBLIC_KEY));
    _params.set(core::iap::IAPModule::PARAM_APP_PACKAGE, appPackageId(_settings));
    _params.set(core::iap::IAPModule::PARAM_DEFAULT_MODE, core::iap::IAPConstants::MODE_ONLINE_PROCESSING);
    std::shared_ptr<ServiceParams> serviceParams = ServiceParams::fromSettings(
        _settings, {ServiceParams::SALDOR_KEY, ServiceParams::USER_AUTH_TOKEN, ServiceParams::VERIFICATION_SERVICE});
    // Only the verification address has a default. The other two values stay absent, which the
    // check below depends on.
    if (!serviceParams->has(ServiceParams::VERIFICATION_SERVICE))
        serviceParams->setData(ServiceParams::VERIFICATION_SERVICE, DEFAULT_VERIFICATION_SERVICE);
    _params.set(core::iap::IAPModule::PARAM_IAP_SERVICE_PARAMS, platform::data::Value::shared(serviceParams));
    const std::string key = _settings.text(std::string(core::crypto::EncryptionModule::SETTING_KEY));
    // With no key set, the parameter is left out instead of being passed as empty text.
    if (!key.empty()) _params.set(core::crypto::EncryptionModule::PARAM_KEY, key);

    // Gathers the names of the missing settings, never their values, so that one log line covers
    // them all.
    std::vector<std::string> empty;
    if (_settings.text(SETTING_BILLING_PUBLIC_KEY).empty()) empty.push_back(SETTING_BILLING_PUBLIC_KEY);
    for (const char* k : {ServiceParams::SALDOR_KEY, ServiceParams::USER_AUTH_TOKEN})
        if (!serviceParams->has(k)) empty.push_back(ServiceParams::settingOf(k));
    if (!empty.empty()) {
        std::string names;
        // The separator goes before every name but the first, so "a" and "b" give "a, b".
        for (const std::string& n : empty) names += (names.empty() ? "" : ", ") + n;
        platform::log::info(LOG, "settings " + names + " not set: purchases cannot be verified");
    }

    // The device step enters the resolver again (it replaces the first entry in place).
    addRealization<IScreenResolutionResolver>(this);
    // The Play Games and push ids are settings too.
    core::social::GameServiceManager::configure(_settings);
    game::notifications::PushNotificationsManager::configure(_settings);
    // Uses the same package id function as the purchase module above, so the store page and the
    // purchases cannot name different packages.
    zintaro::game::panels::RateGamePopup::configure(
        _settings.text(zintaro::game::panels::RateGamePopup::SETTING_STORE_PAGE_HOST,
                       zintaro::game::panels::RateGamePopup::DEFAULT_STORE_PAGE_HOST),
        appPackageId(_settings),
        _settings.text(zintaro::game::panels::RateGamePopup::SETTING_LINK_OPENER,
                       zintaro::game::panels::RateGamePopup::DEFAULT_LINK_OPENER));
    addRealizationByName(core::social::GameServiceManager::QUALIFIED_NAME,
                         platform::data::Value::shared(std::make_shared<core::social::GameServiceManager>()));
}

// Defined here because the header only forward-declares DeviceProperties, and deleting it through
// the unique_ptr needs the full type.
AndroidApplicationConfigurator::~AndroidApplicationConfigurator() = default;

// An "appPackageId" that is present but empty counts as not set, and the lookup moves on to
// "storePackageId".
std::string AndroidApplicationConfigurator::appPackageId(const platform::runtime::Settings& settings) {
    if (auto id = settings.get(SETTING_APP_PACKAGE_ID); id && !id->empty()) return *id;
    return settings.text(SETTING_STORE_PACKAGE_ID, DEFAULT_STORE_PACKAGE_ID);
}

// Reuses the stored id when it is a non-empty string; otherwise it saves a fresh one for later
// runs.
void AndroidApplicationConfigurator::createUserId() {
    const std::string fresh = platform::crypto::Guid::generate();
    try {
        core::storage::StorageManagerLocalStore store(std::string(USER_ID_STORE), std::string("/"), _dataDir);
        const platform::data::Value stored = store.loadData(USER_ID_KEY);
        if (stored.isString() && !stored.str().empty()) {
            _userId = stored.str();
        } else {
            // Saved before it is assigned: if the store throws, userId() stays absent and does not
            // report an id that was not kept.
            store.saveData(USER_ID_KEY, fresh);
            _userId = fresh;
        }
    } catch (const std::exception&) {
        // The id is written once and read by nobody: start-up goes on without it.
    }
}

void AndroidApplicationConfigurator::setStage(platform::data::Value stage) {
    ApplicationConfigurator::setStage(stage);
    // Stays 0 when the value holds no NativeStage, which leads to set 1. Taking the longer side
    // gives the same result in portrait and landscape.
    int longer = 0;
    if (auto* native = stage.as<platform::display::NativeStage>())
        longer = std::max(native->stageWidth(), native->stageHeight());
    // A 1920 x 1080 stage gives 1920 / 1152, about 1.67, and set 2; 1280 x 720 gives about 1.11
    // and set 1. The cast matters: whole-number division would turn 1.67 into 1.
    int set = double(longer) / zintaro::game::settings::ScreenResolution::HEIGHT_1X >= TEXTURE_SET_2_RATIO ? 2 : 1;
    // Comes after the size rule so that the baseline profile overrides it on a large stage too. An
    // empty source skips the test.
    if (_profileSource && _profileSource() == platform::display::GpuScene::PROFILE_BASELINE) set = 1;
    _texturesSetIndex = set;
    zintaro::game::settings::AssetsList::resolutionIndex = set;
}

// Names the device build's state machine configuration and game class; the base class template
// does the building.
std::unique_ptr<core::game::IGame> AndroidApplicationConfigurator::createGame(platform::data::Dict& gameParams) {
    return makeGame<game::fsm::AndroidAppFsmConfiguration, game::AndroidGame>(gameParams);
}

}  // namespace app
