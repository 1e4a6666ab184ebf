#pragma once
#include "core/networking/services/BaseNetworkService.h"
#include "core/networking/services/IAuthService.h"

namespace core::networking::services {

class AuthService : public BaseNetworkService, public IAuthService {
public:
    // Executes the authenticate call (no IP, location or rs). On success its
    // AuthToken becomes the shared "userAuthToken" and
    // "socialNetworkAuthComplete" is raised; otherwise
    // "socialNetworkAuthFailed" with {errorCode} (without data when the call
    // ended with no result, e.g. on a disabled service).
    void authentiticate() override;
};

}  // namespace core::networking::services
