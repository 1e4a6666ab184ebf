/*
 * Gives the GUI module's description its name, a fixed version string and one dependency.
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::ui {

class GuiModuleInfo : public modules::BaseModuleInfo {
public:
    explicit GuiModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) {
        _version = "1.0.1 Dev";
        addDependency("EventBusModule");
    }
};

}  // namespace core::ui
