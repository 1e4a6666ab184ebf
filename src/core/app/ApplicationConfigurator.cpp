/*
 * Builds the default configurator's working parts: on construction it enters itself in its own
 * service registry, and each request for a preload manager makes a new one from the stored
 * actions.
 */
#include "core/app/ApplicationConfigurator.h"

#include "core/app/preloader/ApplicationPreloadManager.h"
#include "core/game/IGame.h"
#include "core/modules/IModule.h"

namespace core::app {

ApplicationConfigurator::ApplicationConfigurator(Actions actions) : _actions(std::move(actions)) {
    addRealization<IScreenResolutionResolver>(this);
}

ApplicationConfigurator::~ApplicationConfigurator() = default;

std::shared_ptr<preloader::IApplicationPreloadManager> ApplicationConfigurator::getPreloadManager(
    IApplicationContext& context) {
    auto manager = std::make_shared<preloader::ApplicationPreloadManager>(context, _actions);
    // The paths are copied here, so entries added to _cachedFileReads later do not reach this
    // manager.
    manager->requireListed(_cachedFileReads);
    return manager;
}

std::unique_ptr<game::IGame> ApplicationConfigurator::createGame(platform::data::Dict&) { return nullptr; }

}  // namespace core::app
