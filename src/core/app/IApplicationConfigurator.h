#pragma once
// The app's composition root: which modules exist and in which order, the
// parameters they share, the main-loop parameters, the preloader, the game
// object and the services the context offers besides the modules'.
#include <memory>
#include <string_view>
#include <vector>

#include "core/app/ApplicationMainLoopParameters.h"
#include "platform/data/Value.h"

namespace core::modules {
class IModule;
}
namespace core::game {
class IGame;
}

namespace core::app {

class IApplicationContext;
class IRealizationProvider;
namespace preloader {
class IApplicationPreloadManager;
}

class IApplicationConfigurator {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::app::IApplicationConfigurator";

    virtual ~IApplicationConfigurator() = default;
    // In registration order.
    virtual const std::vector<std::shared_ptr<modules::IModule>>& getApplicationModules() const = 0;
    // The very table every module reads (callers write into it); it lives as
    // long as the configurator.
    virtual platform::data::Dict& getModulesParameteres() = 0;
    virtual const ApplicationMainLoopParameters& getMainLoopParameters() const = 0;
    // A new preload manager over the context and the configurator's actions.
    virtual std::shared_ptr<preloader::IApplicationPreloadManager> getPreloadManager(IApplicationContext& context) = 0;
    // Adds the app state-machine configuration to the table and makes the game
    // object (null in the framework configurator).
    virtual std::unique_ptr<game::IGame> createGame(platform::data::Dict& gameParams) = 0;
    virtual IRealizationProvider* getRealizationProvider() = 0;
};

}  // namespace core::app
