#pragma once
#include <filesystem>
#include <memory>

#include "core/app/ApplicationStarter.h"
#include "core/data/LaunchVars.h"

namespace platform::runtime {
class Settings;
}

namespace app {

class AndroidApplicationConfigurator;

// The root object of the running app. It adds the page-data action to the
// actions, takes the base URL from the app's own location (the package
// folder), points the package loader there and builds the configurator; on
// the stage it stores the launch parameters in the global game data first.
class AndroidApplicationStarter : public core::app::ApplicationStarter {
public:
    AndroidApplicationStarter(platform::display::NativeStage& nativeStage, platform::runtime::Settings& settings,
                              std::filesystem::path dataDir, core::data::LaunchParameters launchParameters);
    ~AndroidApplicationStarter() override;

    int getViewWidth() const override { return 1; }
    int getViewHeight() const override { return 1; }

    AndroidApplicationConfigurator& configurator() const { return *_config; }

protected:
    void initialize() override;
    core::app::IApplicationConfigurator* createApplicationConfigurator() override;
    std::unique_ptr<core::app::IApplicationView> createApplicationView(int width, int height) override;
    std::unique_ptr<core::app::Application> createApplication() override;

private:
    core::data::LaunchParameters _launchParameters;
    std::unique_ptr<core::data::LaunchVars> _launchVars;
    std::unique_ptr<AndroidApplicationConfigurator> _config;
};

}  // namespace app
