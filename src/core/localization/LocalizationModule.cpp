/*
 * Connects the localization manager to the application's module life cycle. initialize() checks
 * the parameters, builds the manager from the bus and resource manager of the context, and starts
 * the load; the COMPLETE event then marks the module as initialized. destroy() undoes the
 * subscription and empties the manager.
 */
#include "core/localization/LocalizationModule.h"

#include "core/app/IApplicationContext.h"
#include "core/assets/resourceManager/IResourceManager.h"
#include "core/common/api/Error.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/localization/LocalizationModuleInfo.h"

namespace core::localization {

using platform::events::ListenerKey;

LocalizationModule::LocalizationModule() {
    _interfaces.emplace_back(INTERFACE_ILOCALIZATION_MANAGER);
    _info = std::make_unique<LocalizationModuleInfo>(std::string(MODULE_NAME));
}

LocalizationModule::~LocalizationModule() = default;

void LocalizationModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    const platform::data::Value all(params);
    std::string defaultLocale = all[PARAM_DEFAULT_LOCALE].str();
    if (defaultLocale.empty()) defaultLocale = LocalizationManager::DEFAULT_LOCALE;
    const std::string base = all[PARAM_BASE_LOCATION].str();
    // The required parameters are checked before _bus or _manager is set, so these errors leave no
    // half-built state.
    if (base.empty()) throw common::api::Error(NO_BASE_LOCATION);
    const std::string locales = all[PARAM_SUPPORTED_LOCALES].str();
    if (locales.empty()) throw common::api::Error(NO_SUPPORTED_LOCALES);
    _bus = context.getRealization<eventbus::IQovEventBus>();
    auto* resources = context.getRealization<assets::resourceManager::IResourceManager>();
    _manager = std::make_unique<LocalizationManager>(_bus, resources, base, locales, defaultLocale);
    BaseModule::initialize(context, params);
    // Subscribed before init(), because the load may finish inside that call and its COMPLETE
    // would be missed. The topic has to match the one finishLoading() dispatches with.
    _bus->addEventListener(
        LocalizationManager::COMPLETE, ListenerKey::of(this, 1),
        [this](platform::events::Event&) { handleModuleInitialization(); }, LocalizationManager::MANAGER_TOPIC);
    _manager->init();
}

// Gives an empty Value for another key, or before initialize() has built the manager.
platform::data::Value LocalizationModule::getRealization(std::string_view key) const {
    if (key != INTERFACE_ILOCALIZATION_MANAGER || !_manager) return {};
    return platform::data::Value::ref<ILocalizationManager>(_manager.get());
}

void LocalizationModule::destroy() {
    BaseModule::destroy();
    // _bus is null if initialize() never got that far or destroy() already ran, and then there is
    // no listener to remove.
    if (_bus)
        _bus->removeEventListener(LocalizationManager::COMPLETE, ListenerKey::of(this, 1),
                                  LocalizationManager::MANAGER_TOPIC);
    _bus = nullptr;
    // Emptied but not deleted, so pointers handed out by getRealization() stay valid until the
    // module itself goes.
    if (_manager) _manager->destroy();
}

}  // namespace core::localization
