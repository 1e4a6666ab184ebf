#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/ads/heyzap/IHeyzapProvider.h"
#include "core/modules/BaseModule.h"

namespace core::ads::heyzap {

// The ad-mediation module: it starts the service with its app id and offers
// the ad provider; ready at once. On the desktop an ad is laid over the
// scene of the native stage given as "stage".
class AdsModuleHeyzap : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "AdsModuleHeyzap";
    static constexpr std::string_view INTERFACE_IHEYZAP_PROVIDER = IHeyzapProvider::QUALIFIED_NAME;
    static constexpr std::string_view PARAM_APP_ID = "param.AdsModuleHeyzapMobile.appId";
    static constexpr std::string_view PARAM_DISABLE_AUTO_FETCH = "param.AdsModuleHeyzapMobile.disableAutoFetch";

    AdsModuleHeyzap();
    ~AdsModuleHeyzap() override;
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;
    void destroy() override;

    // What initialize read: the app id (absent when missing or not text) and
    // the flag (true only for the flag true).
    const std::optional<std::string>& appId() const { return _appId; }
    bool disableAutoFetch() const { return _disableAutoFetch; }

private:
    std::optional<std::string> _appId;
    bool _disableAutoFetch = false;
    std::unique_ptr<IHeyzapProvider> _adsProviderImpl;
};

}  // namespace core::ads::heyzap
