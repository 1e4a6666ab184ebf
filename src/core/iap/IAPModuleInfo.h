/*
 * Names the module's version and declares its dependency on NetworkServiceModule when the info
 * object is built, with the name supplied by the caller.
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::iap {

class IAPModuleInfo : public modules::BaseModuleInfo {
public:
    static constexpr const char* VERSION_1_0_2 = "1.0.2";
    static constexpr const char* VERSION = VERSION_1_0_2;

    explicit IAPModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) {
        _version = VERSION;
        addDependency("NetworkServiceModule");
    }
};

}  // namespace core::iap
