/*
 * Owns the panel manager and hands it out under its interface name. The constructor lists that
 * interface, initialize() creates the manager, and a lookup before then, or with another key,
 * gives an empty value.
 */
#include "core/panels/PanelManagerModule.h"

#include "core/panels/PanelManagerModuleInfo.h"

namespace core::panels {

PanelManagerModule::PanelManagerModule() {
    _interfaces.emplace_back(panelManager::IPanelManager::QUALIFIED_NAME);
    _info = std::make_unique<PanelManagerModuleInfo>(std::string(MODULE_NAME));
}

void PanelManagerModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    _panelManager = std::make_unique<panelManager::PanelManager>(context);
    // Comes last so that the manager already exists when the module counts as initialized.
    handleModuleInitialization();
}

platform::data::Value PanelManagerModule::getRealization(std::string_view key) const {
    if (key != panelManager::IPanelManager::QUALIFIED_NAME || !_panelManager) return {};
    return platform::data::Value::ref<panelManager::IPanelManager>(_panelManager.get());
}

}  // namespace core::panels
