#pragma once
#include <string_view>

#include "core/modules/BaseModule.h"

namespace core::panels {

// The panel manager's module. The manager itself is not part of the game yet:
// the module reports ready at once and offers no service.
class PanelManagerModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "PanelManagerModule";

    PanelManagerModule();
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
};

}  // namespace core::panels
