/*
 * Records the panel module's name and version and declares that it depends on the module
 * "FSMModule".
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::panels {

class PanelManagerModuleInfo : public modules::BaseModuleInfo {
public:
    explicit PanelManagerModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) {
        _version = "1.0.2 stable";
        addDependency("FSMModule");
    }
};

}  // namespace core::panels
