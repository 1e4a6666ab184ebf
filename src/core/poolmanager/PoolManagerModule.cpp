/*
 * Ties the pool manager's life to the module's: initialize() creates it, getRealization() lends it
 * out by interface key as a plain reference, and destroy() empties it. The module keeps ownership
 * throughout.
 */
#include "core/poolmanager/PoolManagerModule.h"

#include "core/poolmanager/PoolManagerModuleInfo.h"

namespace core::poolmanager {

PoolManagerModule::PoolManagerModule() {
    _interfaces.emplace_back(INTERFACE_POOLMANAGER);
    _info = std::make_unique<PoolManagerModuleInfo>(std::string(MODULE_NAME));
}

void PoolManagerModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    _poolManagerImplementation = std::make_unique<DefaultPoolManagerImplementation>();
    // Cleared before handleModuleInitialization(), so a lookup made during that call already
    // succeeds.
    _destroyed = false;
    handleModuleInitialization();
}

platform::data::Value PoolManagerModule::getRealization(std::string_view key) const {
    // An unknown key, or a lookup before initialize() or after destroy(), gives a null value.
    if (key != INTERFACE_POOLMANAGER || !_poolManagerImplementation || _destroyed) return {};
    return platform::data::Value::ref<IPoolManager>(_poolManagerImplementation.get());
}

void PoolManagerModule::destroy() {
    BaseModule::destroy();
    if (_poolManagerImplementation) _poolManagerImplementation->clear();
    _destroyed = true;
}

}  // namespace core::poolmanager
