/*
 * Describes the module by its name and version, and declares that it depends on EventBusModule.
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::fsm {

class FSMModuleInfo : public modules::BaseModuleInfo {
public:
    explicit FSMModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) {
        _version = "1.0.2";
        addDependency("EventBusModule");
    }
};

}  // namespace core::fsm
