/*
 * Gives asset services an interface type and qualified name of their own; all operations are
 * inherited.
 */
#pragma once
#include "core/networking/services/IBaseNetworkService.h"

namespace core::networking::services {

class IAssetService : public virtual IBaseNetworkService {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::networking::services::IAssetService";
};

}  // namespace core::networking::services
