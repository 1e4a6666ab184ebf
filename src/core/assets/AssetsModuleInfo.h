/*
 * Declares the descriptor that AssetsModule creates in its constructor.
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::assets {

class AssetsModuleInfo : public modules::BaseModuleInfo {
public:
    AssetsModuleInfo();
};

}  // namespace core::assets
