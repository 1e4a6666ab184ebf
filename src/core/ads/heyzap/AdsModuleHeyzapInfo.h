/*
 * Gives the ad-mediation module its info record, with the name passed in and a fixed version.
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::ads::heyzap {

class AdsModuleHeyzapInfo : public modules::BaseModuleInfo {
public:
    explicit AdsModuleHeyzapInfo(std::string name) : BaseModuleInfo(std::move(name)) { _version = "1.0.0"; }
};

}  // namespace core::ads::heyzap
