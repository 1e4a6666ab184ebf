/*
 * Describes the game-services module to the module system by its name and a fixed version.
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::gameservice {

class GameServicesModuleInfo : public modules::BaseModuleInfo {
public:
    explicit GameServicesModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) { _version = "1.0.4"; }
};

}  // namespace core::gameservice
