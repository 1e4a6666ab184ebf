/*
 * Gives the localization module its version text and names the two modules that must be ready
 * before it starts.
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::localization {

class LocalizationModuleInfo : public modules::BaseModuleInfo {
public:
    explicit LocalizationModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) {
        _version = "1.0.0 dev";
        addDependency("EventBusModule");
        addDependency("AssetsModule");
    }
};

}  // namespace core::localization
