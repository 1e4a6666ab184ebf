#pragma once
#include "core/networking/services/IBaseNetworkService.h"

namespace core::networking::services {

class IAuthService : public IBaseNetworkService {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::networking::services::IAuthService";
};

}  // namespace core::networking::services
