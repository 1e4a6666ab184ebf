#pragma once
#include "core/networking/services/BaseNetworkService.h"
#include "core/networking/services/IAssetService.h"

namespace core::networking::services {

// A web service that adds nothing to the base.
class AssetService : public BaseNetworkService, public IAssetService {};

}  // namespace core::networking::services
