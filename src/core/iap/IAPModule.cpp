/*
 * Reads the purchase settings, builds the manager with its mode and offers it as IIAPManager. The
 * module reports itself initialised when EVENT_IAP_READY arrives, or at once when no mode could be
 * made, so a wrong mode id does not block start-up. _ready keeps onReady() from reporting
 * completion a second time.
 */
#include "core/iap/IAPModule.h"

#include "core/iap/IAPModuleInfo.h"
#include "core/iap/events/IAPEvent.h"
#include "core/iap/mode/AndroidModeFactory.h"
#include "core/networking/ServiceParams.h"
#include "platform/log/Log.h"

namespace core::iap {

namespace {
constexpr const char* LOG = "iap";

// An absent parameter and one that is not text look the same to the caller: both give nullopt.
std::optional<std::string> textParam(const platform::data::Dict& params, std::string_view key) {
    const platform::data::Value* v = params.find(key);
    if (!v || !v->isString()) return std::nullopt;
    return v->str();
}
}  // namespace

IAPModule::IAPModule() {
    _interfaces.emplace_back(INTERFACE_IAP_MANAGER);
    _info = std::make_unique<IAPModuleInfo>(std::string(MODULE_NAME));
}

IAPModule::~IAPModule() {
    if (_manager) _manager->destroy();
}

void IAPModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    _appPublicKey = textParam(params, PARAM_APP_PUBLIC_KEY);
    _appPackage = textParam(params, PARAM_APP_PACKAGE);
    const platform::data::Value* mode = params.find(PARAM_DEFAULT_MODE);
    // A missing or non-integer mode becomes 0, which IAPConstants does not name.
    _defaultMode = mode && mode->isInt() ? int32_t(mode->asInt()) : 0;
    const platform::data::Value* service = params.find(PARAM_IAP_SERVICE_PARAMS);
    _serviceParams = service && service->as<networking::ServiceParams>() ? *service : platform::data::Value();
    std::shared_ptr<networking::ServiceParams> serviceParams;
    // The aliasing constructor shares ownership with the value's owner while pointing at the
    // ServiceParams, so the factory can keep them alive without a second, separate owner deleting
    // them.
    if (auto* sp = _serviceParams.as<networking::ServiceParams>())
        serviceParams = std::shared_ptr<networking::ServiceParams>(_serviceParams.objectRef()->owner, sp);

    _manager = std::make_unique<AndroidIAPManager>(_appPublicKey.value_or(""));
    // Subscribed before init(), because an event raised while init() is still running would
    // otherwise be missed and the module would keep waiting.
    _manager->addEventListener(events::IAPEvent::EVENT_IAP_READY, this, &IAPModule::onReady);
    _manager->init(std::make_shared<mode::AndroidModeFactory>(_appPublicKey.value_or(""), _appPackage.value_or(""),
                                                              _defaultMode, serviceParams));
    if (!_manager->mode()) {
        platform::log::error(LOG, "the purchase mode " + std::to_string(_defaultMode) +
                                      " is unknown: coin packs cannot be bought");
        _manager->removeEventListener(events::IAPEvent::EVENT_IAP_READY, this, &IAPModule::onReady);
        _ready = true;
        handleModuleInitialization();
    }
}

void IAPModule::onReady(platform::events::Event&) {
    _manager->removeEventListener(events::IAPEvent::EVENT_IAP_READY, this, &IAPModule::onReady);
    if (_ready) return;
    _ready = true;
    handleModuleInitialization();
}

platform::data::Value IAPModule::getRealization(std::string_view key) const {
    if (key != INTERFACE_IAP_MANAGER || !_manager) return {};
    return platform::data::Value::ref<IIAPManager>(_manager.get());
}

// Only the mode is dropped. The manager object stays until the module goes, so references handed
// out earlier still point at it, and store calls are then answered with failure events.
void IAPModule::destroy() {
    BaseModule::destroy();
    if (_manager) _manager->destroy();
}

}  // namespace core::iap
