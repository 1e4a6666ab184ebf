/*
 * Connects the ad-mediation service to the module system. initialize() reads the parameters, links
 * the service to the native stage and creates the provider, which getRealization() then offers
 * under its interface name; before that a lookup gives an empty value. The module owns the
 * provider, and callers only borrow it.
 */
#include "core/ads/heyzap/AdsModuleHeyzap.h"

#include "core/ads/heyzap/AdsModuleHeyzapInfo.h"
#include "core/ads/heyzap/AdsProviderHeyzapMobileImpl.h"
#include "platform/display/GpuScene.h"
#include "platform/display/NativeStage.h"
#include "platform/native/AdMediation.h"
#include "platform/native/Standins.h"
#include "util/CommonContextParams.h"

namespace core::ads::heyzap {

AdsModuleHeyzap::AdsModuleHeyzap() {
    _interfaces.emplace_back(INTERFACE_IHEYZAP_PROVIDER);
    _info = std::make_unique<AdsModuleHeyzapInfo>(std::string(MODULE_NAME));
}

AdsModuleHeyzap::~AdsModuleHeyzap() = default;

void AdsModuleHeyzap::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    const platform::data::Value* flag = params.find(PARAM_DISABLE_AUTO_FETCH);
    _disableAutoFetch = flag && flag->isTrue();
    const platform::data::Value* id = params.find(PARAM_APP_ID);
    _appId = id && id->isString() ? std::optional<std::string>(id->str()) : std::nullopt;
    if (const platform::data::Value* stage = params.find(util::CommonContextParams::PARAM_STAGE))
        if (auto* native = stage->as<platform::display::NativeStage>()) {
            // The scene is looked up at each request because it may not exist yet; until then the
            // answer is null. The bare stage pointer is captured, so the stage must outlive these
            // callbacks.
            platform::native::Standins::current().ads().setStageProvider([native]() -> platform::scene::Stage* {
                return native->scene() ? native->scene()->stage() : nullptr;
            });
            // A full-screen ad lies above the game: the keys go to it while it is up.
            native->setKeyTaker([](bool down, uint32_t keyCode) {
                return platform::native::Standins::current().ads().takeKey(down, keyCode);
            });
        }
    // A missing app id becomes empty text. The provider's constructor starts the service, so the
    // stage link is made first.
    _adsProviderImpl = std::make_unique<AdsProviderHeyzapMobileImpl>(_appId.value_or(""), _disableAutoFetch);
    handleModuleInitialization();
}

platform::data::Value AdsModuleHeyzap::getRealization(std::string_view key) const {
    if (key != INTERFACE_IHEYZAP_PROVIDER || !_adsProviderImpl) return {};
    return platform::data::Value::ref<IHeyzapProvider>(_adsProviderImpl.get());
}

void AdsModuleHeyzap::destroy() {
    // The provider stops listening but is not freed, so pointers handed out earlier stay valid
    // until the module itself is deleted.
    if (_adsProviderImpl) _adsProviderImpl->destroy();
    BaseModule::destroy();
}

}  // namespace core::ads::heyzap
