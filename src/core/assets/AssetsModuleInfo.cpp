/*
 * Fills in the assets module's descriptor with its name and version.
 */
#include "core/assets/AssetsModuleInfo.h"

#include "core/assets/AssetsModule.h"

namespace core::assets {

AssetsModuleInfo::AssetsModuleInfo() : BaseModuleInfo(std::string(AssetsModule::MODULE_NAME)) { _version = "1.0.2 dev"; }

}  // namespace core::assets
