/*
 * Labels the analytics module with the caller's name and version 2.0.2, adding no dependency.
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::analytic {

class AnalyticModuleInfo : public modules::BaseModuleInfo {
public:
    explicit AnalyticModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) { _version = "2.0.2"; }
};

}  // namespace core::analytic
