#pragma once
#include "core/networking/services/IBaseNetworkService.h"

namespace core::networking::services {

class IAuthService : public virtual IBaseNetworkService {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::networking::services::IAuthService";
    // Authenticates the user; "socialNetworkAuthComplete" or "socialNetworkAuthFailed".
    virtual void authentiticate() = 0;
};

}  // namespace core::networking::services
