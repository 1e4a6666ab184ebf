#include "core/ads/heyzap/AdsModuleHeyzap.h"

#include "core/ads/heyzap/AdsModuleHeyzapInfo.h"
#include "platform/log/Log.h"

namespace core::ads::heyzap {

AdsModuleHeyzap::AdsModuleHeyzap() { _info = std::make_unique<AdsModuleHeyzapInfo>(std::string(MODULE_NAME)); }

void AdsModuleHeyzap::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    const platform::data::Value* flag = params.find(PARAM_DISABLE_AUTO_FETCH);
    _disableAutoFetch = flag && flag->isTrue();
    const platform::data::Value* id = params.find(PARAM_APP_ID);
    _appId = id && id->isString() ? std::optional<std::string>(id->str()) : std::nullopt;
    platform::log::info("ads", "ad mediation is not part of this build: no ads are shown");
    handleModuleInitialization();
}

}  // namespace core::ads::heyzap
