/*
 * Describes the network service module by the name passed in and a fixed version text.
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::networking {

class NetworkServiceModuleInfo : public modules::BaseModuleInfo {
public:
    explicit NetworkServiceModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) { _version = "0.0.1 dev"; }
};

}  // namespace core::networking
