/*
 * Gives the storage module's description its name and a fixed version string.
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::storage {

class StorageModuleInfo : public modules::BaseModuleInfo {
public:
    explicit StorageModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) { _version = "1.0.0 dev"; }
};

}  // namespace core::storage
