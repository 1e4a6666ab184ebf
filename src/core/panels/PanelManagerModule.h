#pragma once
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.h"
#include "core/panels/panelManager/PanelManager.h"

namespace core::panels {

// Offers the panel manager (IPanelManager), which lives for the whole run;
// ready at once. Start-up hands the manager the scene root once the game is
// about to be created.
class PanelManagerModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "PanelManagerModule";

    PanelManagerModule();
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;

private:
    std::unique_ptr<panelManager::PanelManager> _panelManager;
};

}  // namespace core::panels
