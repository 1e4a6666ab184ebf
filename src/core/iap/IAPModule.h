#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/iap/AndroidIAPManager.h"
#include "core/iap/IIAPManager.h"
#include "core/modules/BaseModule.h"

namespace core::iap {

// The in-app purchase module: it owns the purchase manager, gives it the
// device mode factory for the configured mode, and reports itself ready once
// the mode has raised "event.iap.ready" (the billing service answered, or
// could not). A mode id the factory does not know leaves the manager without
// a mode: purchases are unavailable, which is logged, and the module is ready
// at once.
class IAPModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "IAPModule";
    static constexpr std::string_view INTERFACE_IAP_MANAGER = IIAPManager::QUALIFIED_NAME;
    static constexpr std::string_view PARAM_APP_PUBLIC_KEY = "param.IAPModule.appPublicKey";
    static constexpr std::string_view PARAM_APP_PACKAGE = "param.IAPModule.paramAppPackage";
    static constexpr std::string_view PARAM_DEFAULT_MODE = "param.IAPModule.defaultMode";
    static constexpr std::string_view PARAM_IAP_SERVICE_PARAMS = "param.IAPModule.serviceParams";

    IAPModule();
    ~IAPModule() override;
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;
    void destroy() override;

    // What initialize read: texts (absent when missing or not text) and the
    // mode id (0 when missing or not a whole number).
    const std::optional<std::string>& appPublicKey() const { return _appPublicKey; }
    const std::optional<std::string>& appPackage() const { return _appPackage; }
    int32_t defaultMode() const { return _defaultMode; }
    const platform::data::Value& serviceParams() const { return _serviceParams; }
    AndroidIAPManager* manager() const { return _manager.get(); }

private:
    void onReady(platform::events::Event& e);

    std::optional<std::string> _appPublicKey;
    std::optional<std::string> _appPackage;
    int32_t _defaultMode = 0;
    platform::data::Value _serviceParams;
    std::unique_ptr<AndroidIAPManager> _manager;
    bool _ready = false;
};

}  // namespace core::iap
