/*
 * Creates the GUI builder on the application context and hands it out under the builder
 * interface's key. The builder lives from initialize() to destroy() and stays owned by the module,
 * so a reference to it must not be used afterwards.
 */
#include "core/ui/GuiModule.h"

#include "core/ui/GuiModuleInfo.h"

namespace core::ui {

GuiModule::GuiModule() {
    _interfaces.emplace_back(guiSystem::IGuiBuilder::QUALIFIED_NAME);
    _info = std::make_unique<GuiModuleInfo>(std::string(MODULE_NAME));
}

void GuiModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    _builder = std::make_unique<guiSystem::GuiBuilder>(context);
    handleModuleInitialization();
}

platform::data::Value GuiModule::getRealization(std::string_view key) const {
    if (key != guiSystem::IGuiBuilder::QUALIFIED_NAME || !_builder) return {};
    return platform::data::Value::ref<guiSystem::IGuiBuilder>(_builder.get());
}

void GuiModule::destroy() {
    BaseModule::destroy();
    _builder.reset();
}

}  // namespace core::ui
