#pragma once
#include "core/networking/services/BaseNetworkService.h"
#include "core/networking/services/IAuthService.h"

namespace core::networking::services {

class AuthService : public BaseNetworkService<IAuthService> {};

}  // namespace core::networking::services
