#include "core/panels/PanelManagerModule.h"

#include "core/panels/PanelManagerModuleInfo.h"

namespace core::panels {

PanelManagerModule::PanelManagerModule() { _info = std::make_unique<PanelManagerModuleInfo>(std::string(MODULE_NAME)); }

void PanelManagerModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    handleModuleInitialization();
}

}  // namespace core::panels
