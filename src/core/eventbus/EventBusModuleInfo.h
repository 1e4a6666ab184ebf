/*
 * Describes the event bus module and declares that it depends on PoolManagerModule, whose service
 * the bus looks up.
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::eventbus {

class EventBusModuleInfo : public modules::BaseModuleInfo {
public:
    explicit EventBusModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) {
        _version = "1.0.3 dev";
        addDependency("PoolManagerModule");
    }
};

}  // namespace core::eventbus
