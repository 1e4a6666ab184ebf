#pragma once
#include "core/networking/services/BaseNetworkService.h"
#include "core/networking/services/IAssetService.h"

namespace core::networking::services {

class AssetService : public BaseNetworkService<IAssetService> {};

}  // namespace core::networking::services
