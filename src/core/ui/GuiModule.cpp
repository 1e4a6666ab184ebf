#include "core/ui/GuiModule.h"

#include "core/ui/GuiModuleInfo.h"

namespace core::ui {

GuiModule::GuiModule() { _info = std::make_unique<GuiModuleInfo>(std::string(MODULE_NAME)); }

void GuiModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    handleModuleInitialization();
}

}  // namespace core::ui
