#pragma once
#include <string>
#include <string_view>

#include "core/common/api/IDestroyable.h"

namespace core::networking {

namespace services {
class ICommonService;
class IAuthService;
class IAssetService;
}  // namespace services

// Keeps named web services of three kinds. A service is created on the first
// request for its name, uninitialised: the caller initialises it.
class INetworkServiceCreator : public common::api::IDestroyable {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::networking::INetworkServiceCreator";

    virtual services::ICommonService* getCommonService(const std::string& name) = 0;
    virtual services::IAuthService* getAuthService(const std::string& name) = 0;
    virtual services::IAssetService* getAssetService(const std::string& name) = 0;
    // Destroys the service of that name, then forgets it; nothing for an unknown name.
    virtual void removeCommonService(const std::string& name) = 0;
    virtual void removeAuthService(const std::string& name) = 0;
    virtual void removeAssetService(const std::string& name) = 0;
};

}  // namespace core::networking
