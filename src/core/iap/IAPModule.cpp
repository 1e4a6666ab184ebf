#include "core/iap/IAPModule.h"

#include "core/iap/IAPModuleInfo.h"
#include "platform/log/Log.h"

namespace core::iap {

namespace {
std::optional<std::string> textParam(const platform::data::Dict& params, std::string_view key) {
    const platform::data::Value* v = params.find(key);
    if (!v || !v->isString()) return std::nullopt;
    return v->str();
}
}  // namespace

IAPModule::IAPModule() { _info = std::make_unique<IAPModuleInfo>(std::string(MODULE_NAME)); }

void IAPModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    _appPublicKey = textParam(params, PARAM_APP_PUBLIC_KEY);
    _appPackage = textParam(params, PARAM_APP_PACKAGE);
    const platform::data::Value* mode = params.find(PARAM_DEFAULT_MODE);
    _defaultMode = mode && mode->isInt() ? int32_t(mode->asInt()) : 0;
    const platform::data::Value* service = params.find(PARAM_IAP_SERVICE_PARAMS);
    _serviceParams = service && service->isObject() ? *service : platform::data::Value();
    platform::log::info("iap", "in-app purchases are not part of this build: the store offers nothing");
    handleModuleInitialization();
}

}  // namespace core::iap
