/*
 * Builds the communication manager from the module's parameters and reports the module ready when
 * the manager does. Parameters are cleaned up by two small helpers that fall back to defaults.
 * Readiness travels as an event, which may arrive inside initialize() or later, once the page has
 * answered.
 */
#include "core/saldor/SaldorModule.h"

#include <cstdlib>

#include "core/app/IApplicationContext.h"
#include "core/crypto/IEncryptionManager.h"
#include "core/localization/LocalizationModule.h"
#include "core/saldor/CommunicationEvent.h"
#include "core/saldor/SaldorModuleInfo.h"

namespace core::saldor {

using platform::data::Value;

namespace {

uint32_t expiryOf(const Value* v) {
    if (!v) return Configuration::DEFAULT_CALLBACK_EXPIRATION_TIME;
    double ms = 0;
    if (v->isNumber()) ms = v->asNumber();
    else if (v->isString()) ms = std::strtod(v->str().c_str(), nullptr);
    // The negated test also catches NaN, and the upper bound is the largest uint32_t, beyond which
    // the cast would be undefined. "1500.7" gives 1500; "abc" parses as 0 and gives 2000.
    if (!(ms >= 1) || ms > 4294967295.0) return Configuration::DEFAULT_CALLBACK_EXPIRATION_TIME;
    return uint32_t(ms);
}

std::string textOf(const Value* v, const std::string& fallback) {
    return v && v->isString() && !v->str().empty() ? v->str() : fallback;
}

}  // namespace

SaldorModule::SaldorModule() {
    _interfaces.emplace_back(INTERFACE_COMMUNICATION_MANAGER);
    _info = std::make_unique<SaldorModuleInfo>(std::string(MODULE_NAME));
}

SaldorModule::~SaldorModule() { destroy(); }

void SaldorModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    auto* encryption = context.getRealization<crypto::IEncryptionManager>();
    const Value* configurationParams = params.find(PARAM_CONFIGURATION_PARAMS);
    _manager = std::make_unique<CommunicationManager>(
        expiryOf(params.find(PARAM_CALLBACK_TIME_EXPIRATION)), textOf(params.find(PARAM_GAME_SECRET), ""),
        configurationParams ? *configurationParams : Value(), encryption,
        textOf(params.find(localization::LocalizationModule::PARAM_SUPPORTED_LOCALES), Configuration::DEFAULT_SUPPORTED_LOCALES),
        textOf(params.find(localization::LocalizationModule::PARAM_DEFAULT_LOCALE), "en-US"));
    // Must come before initialize(): without a page the event is raised inside that call and would
    // be missed.
    _manager->addEventListener(CommunicationEvent::ON_COMMUNICATION_INITIALIZED, this, &SaldorModule::onCommunicationInitialized);
    _manager->initialize();
}

void SaldorModule::onCommunicationInitialized(platform::events::Event&) {
    // Dropped after the first event, so a repeated one cannot report the module ready twice.
    _manager->removeEventListener(CommunicationEvent::ON_COMMUNICATION_INITIALIZED, this,
                                  &SaldorModule::onCommunicationInitialized);
    handleModuleInitialization();
}

Value SaldorModule::getRealization(std::string_view key) const {
    if (key != INTERFACE_COMMUNICATION_MANAGER || !_manager) return {};
    return Value::ref<ICommunicationManager>(_manager.get());
}

void SaldorModule::destroy() {
    BaseModule::destroy();
    // The manager is kept, not freed, so pointers handed out earlier still point to an object. The
    // destructor calls destroy() again, and the manager's own flag makes its second pass do
    // nothing.
    if (_manager) _manager->destroy();
}

}  // namespace core::saldor
