#pragma once
#include "core/networking/services/BaseNetworkService.h"
#include "core/networking/services/ICommonService.h"

namespace core::networking::services {

class CommonService : public BaseNetworkService<ICommonService> {};

}  // namespace core::networking::services
