#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/modules/BaseModule.h"

namespace core::iap {

// The in-app purchase module. The purchase manager and the billing service are
// not part of the game yet: the module reads its parameters, reports ready at
// once and offers no service.
class IAPModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "IAPModule";
    static constexpr std::string_view PARAM_APP_PUBLIC_KEY = "param.IAPModule.appPublicKey";
    static constexpr std::string_view PARAM_APP_PACKAGE = "param.IAPModule.paramAppPackage";
    static constexpr std::string_view PARAM_DEFAULT_MODE = "param.IAPModule.defaultMode";
    static constexpr std::string_view PARAM_IAP_SERVICE_PARAMS = "param.IAPModule.serviceParams";

    IAPModule();
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;

    // What initialize read: texts (absent when missing or not text) and the
    // mode id (0 when missing or not a whole number).
    const std::optional<std::string>& appPublicKey() const { return _appPublicKey; }
    const std::optional<std::string>& appPackage() const { return _appPackage; }
    int32_t defaultMode() const { return _defaultMode; }
    const platform::data::Value& serviceParams() const { return _serviceParams; }

private:
    std::optional<std::string> _appPublicKey;
    std::optional<std::string> _appPackage;
    int32_t _defaultMode = 0;
    platform::data::Value _serviceParams;
};

}  // namespace core::iap
