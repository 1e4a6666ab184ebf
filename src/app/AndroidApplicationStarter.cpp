/*
 * Prepares the global services, builds the configurator and hands the base class the parts it asks
 * for. The constructor does what needs no running stage; initialize() publishes the launch
 * variables and then lets the base class go on. The configurator stays owned here: the view gets a
 * bare pointer to it and the application a reference, so it has to outlive them both.
 */
#include "app/AndroidApplicationStarter.h"

#include "app/AndroidApplication.h"
#include "app/AndroidApplicationConfigurator.h"
#include "app/AndroidApplicationView.h"
#include "core/app/preloader/actions/LoadSaldorDataAction.h"
#include "core/assets/fileManager/UrlLoading.h"
#include "core/sounds/soundManager/utils/Utils.h"
#include "platform/display/NativeStage.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/utils/GameRandom.h"

namespace app {

AndroidApplicationStarter::AndroidApplicationStarter(platform::display::NativeStage& nativeStage,
                                                     platform::runtime::Settings& settings,
                                                     std::filesystem::path dataDir,
                                                     core::data::LaunchParameters launchParameters)
    : ApplicationStarter(nativeStage), _launchParameters(std::move(launchParameters)) {
    // Goes in before the configurator is built from _preloaderActions further down.
    _preloaderActions.push_back(std::make_shared<core::app::preloader::actions::LoadSaldorDataAction>());
    const std::string baseUrl = platform::display::NativeStage::folderOf(nativeStage.url());
    core::assets::fileManager::UrlLoading::setPackageRoot(baseUrl);
    // The sound service draws its random variations from the cosmetic stream,
    // so sounds never shift a rule's outcome.
    core::sounds::soundManager::utils::Utils::setRandom([] { return zintaro::utils::GameRandom::cosmetic().next01(); });
    _config = std::make_unique<AndroidApplicationConfigurator>(_preloaderActions, baseUrl, settings, std::move(dataDir));
}

AndroidApplicationStarter::~AndroidApplicationStarter() {
    // The application, then the modules (their textures go while the scene
    // still has its context), then the view with the scene.
    _application.reset();
    _config.reset();
    // The global data holds only a bare pointer, which would dangle once _launchVars is freed. It
    // is cleared only while it still points at this object's variables, so a value set by someone
    // else stays.
    if (zintaro::game::settings::DataAccessor::instance().launchVars() == _launchVars.get())
        zintaro::game::settings::DataAccessor::instance().setLaunchVars(nullptr);
}

void AndroidApplicationStarter::initialize() {
    _launchVars = std::make_unique<core::data::LaunchVars>();
    _launchVars->initialize(_launchParameters);
    zintaro::game::settings::DataAccessor::instance().setLaunchVars(_launchVars.get());
    // The base class comes last, so whatever it starts already finds the launch variables in
    // DataAccessor.
    ApplicationStarter::initialize();
}

// A borrowed pointer: the caller must not delete it.
core::app::IApplicationConfigurator* AndroidApplicationStarter::createApplicationConfigurator() { return _config.get(); }

std::unique_ptr<core::app::IApplicationView> AndroidApplicationStarter::createApplicationView(int width, int height) {
    return std::make_unique<AndroidApplicationView>(width, height, _config.get());
}

std::unique_ptr<core::app::Application> AndroidApplicationStarter::createApplication() {
    return std::make_unique<AndroidApplication>(*_config);
}

}  // namespace app
