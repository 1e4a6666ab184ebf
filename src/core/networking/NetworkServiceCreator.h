#pragma once
#include <map>
#include <memory>

#include "core/networking/INetworkServiceCreator.h"
#include "core/networking/services/IAssetService.h"
#include "core/networking/services/IAuthService.h"
#include "core/networking/services/ICommonService.h"

namespace core::networking {

class NetworkServiceCreator : public INetworkServiceCreator {
public:
    ~NetworkServiceCreator() override;

    services::ICommonService* getCommonService(const std::string& name) override;
    services::IAuthService* getAuthService(const std::string& name) override;
    services::IAssetService* getAssetService(const std::string& name) override;
    void removeCommonService(const std::string& name) override;
    void removeAuthService(const std::string& name) override;
    void removeAssetService(const std::string& name) override;
    // Removes every common, then every auth, then every asset service.
    void destroy() override;

private:
    // Services are shared: one destroyed inside its own dispatch is freed after it.
    std::map<std::string, std::shared_ptr<services::ICommonService>> _common;
    std::map<std::string, std::shared_ptr<services::IAuthService>> _auth;
    std::map<std::string, std::shared_ptr<services::IAssetService>> _asset;
};

}  // namespace core::networking
