#pragma once
#include "core/networking/services/IBaseNetworkService.h"

namespace core::networking::services {

class ICommonService : public IBaseNetworkService {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::networking::services::ICommonService";
};

}  // namespace core::networking::services
