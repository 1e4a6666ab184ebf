/*
 * Describes a module under the caller's name, with version 1.0.0 and a dependency on
 * "EncryptionModule".
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::saldor {

class SaldorModuleInfo : public modules::BaseModuleInfo {
public:
    explicit SaldorModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) {
        _version = "1.0.0";
        addDependency("EncryptionModule");
    }
};

}  // namespace core::saldor
