/*
 * Describes the encryption module by its name and version, adding no dependency of its own.
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::crypto {

class EncryptionModuleInfo : public modules::BaseModuleInfo {
public:
    explicit EncryptionModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) { _version = "1.0.0"; }
};

}  // namespace core::crypto
