/*
 * Gives the pool manager module its info record: the caller's name plus a fixed version.
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::poolmanager {

class PoolManagerModuleInfo : public modules::BaseModuleInfo {
public:
    explicit PoolManagerModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) { _version = "1.0.0"; }
};

}  // namespace core::poolmanager
