#pragma once
#include "core/app/ApplicationView.h"

namespace app {

class AndroidApplicationConfigurator;

// The device view: at least 1 x 1; on every size change (at initialize, once
// when the scene is ready, on every resize of the scene) it sets the scene's
// view port and stage to the stage size (one scene unit = one pixel), writes
// GameProperties::StageDimensions, lets the configurator pick the texture set
// and updates the layout factors.
class AndroidApplicationView : public core::app::ApplicationView {
public:
    AndroidApplicationView(int minWidth, int minHeight, AndroidApplicationConfigurator* config);
    ~AndroidApplicationView() override;

    void initialize(platform::display::NativeStage* stage) override;

private:
    void onSceneComplete(platform::events::Event& event);
    void onSceneResize(platform::events::Event& event);
    void resize();

    AndroidApplicationConfigurator* _config;
};

}  // namespace app
