#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/app/IApplicationConfigurator.h"
#include "core/app/IRealizationProvider.h"
#include "core/app/IScreenResolutionResolver.h"
#include "util/SimpleMap.h"

namespace core::app {

namespace preloader {
class IApplicationPreloaderAction;
}

// The framework's configurator: empty module list and parameter table, the
// default main-loop parameters, a preload manager over the given actions,
// texture set 1, and a fallback service registry in which it enters itself as
// IScreenResolutionResolver.
class ApplicationConfigurator : public IApplicationConfigurator,
                                public IRealizationProvider,
                                public IScreenResolutionResolver {
public:
    using Actions = std::vector<std::shared_ptr<preloader::IApplicationPreloaderAction>>;

    explicit ApplicationConfigurator(Actions actions = {});
    ~ApplicationConfigurator() override;

    // IApplicationConfigurator
    const std::vector<std::shared_ptr<modules::IModule>>& getApplicationModules() const override { return _modules; }
    platform::data::Dict& getModulesParameteres() override { return _params; }
    const ApplicationMainLoopParameters& getMainLoopParameters() const override { return _mainLoopParams; }
    std::shared_ptr<preloader::IApplicationPreloadManager> getPreloadManager(IApplicationContext& context) override;
    std::unique_ptr<game::IGame> createGame(platform::data::Dict& gameParams) override;
    IRealizationProvider* getRealizationProvider() override { return this; }

    // IRealizationProvider
    platform::data::Value getRealizationByName(std::string_view name) const override { return _realizations.get(name); }
    void addRealizationByName(std::string_view name, platform::data::Value object) override {
        _realizations.put(name, std::move(object));
    }
    void clear() override { _realizations.clear(); }
    const util::SimpleMap<platform::data::Value>& realizations() const { return _realizations; }

    // IScreenResolutionResolver
    void setStage(platform::data::Value stage) override { _stage = std::move(stage); }
    platform::data::Value getStage() const override { return _stage; }
    int getAssetsSubFolderIndexForTextures() const override { return 1; }
    double getTextureScaleX() const override { return 1; }
    double getTextureScaleY() const override { return 1; }

    // Paths the game reads from the file cache; the preloader checks that an
    // asset list names each of them ("{r}" stands for the texture set).
    const std::vector<std::string>& cachedFileReads() const { return _cachedFileReads; }

    // Adds a module to those the application starts (before it starts them).
    void addModule(std::shared_ptr<modules::IModule> module) { _modules.push_back(std::move(module)); }

protected:
    std::vector<std::shared_ptr<modules::IModule>> _modules;
    platform::data::Dict _params;
    ApplicationMainLoopParameters _mainLoopParams;
    Actions _actions;
    util::SimpleMap<platform::data::Value> _realizations;
    int _texturesSetIndex = 0;
    platform::data::Value _stage;
    std::vector<std::string> _cachedFileReads;
};

}  // namespace core::app
