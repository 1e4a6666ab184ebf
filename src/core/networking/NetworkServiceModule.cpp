/*
 * Ties the service creator to the module life cycle. The constructor announces the interface key,
 * initialize makes the creator, and getRealization hands it out until destroy. Before initialize
 * and after destroy even the right key gets the warning and a null value.
 */
#include "core/networking/NetworkServiceModule.h"

#include "core/common/logger/ErrorLog.h"
#include "core/networking/NetworkServiceModuleInfo.h"
#include "platform/log/Log.h"

namespace core::networking {

NetworkServiceModule::NetworkServiceModule() {
    _interfaces.emplace_back(INTERFACE_NETWORK_SERVICE_CREATOR);
    _info = std::make_unique<NetworkServiceModuleInfo>(std::string(MODULE_NAME));
}

NetworkServiceModule::~NetworkServiceModule() { destroy(); }

void NetworkServiceModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    // Made before initialization is reported, so that whoever reacts to the report can already
    // fetch it.
    _creator = std::make_unique<NetworkServiceCreator>();
    handleModuleInitialization();
}

platform::data::Value NetworkServiceModule::getRealization(std::string_view key) const {
    // The value refers to the creator without owning it, so it must not be used after destroy.
    if (key == INTERFACE_NETWORK_SERVICE_CREATOR && _creator)
        return platform::data::Value::ref<INetworkServiceCreator>(_creator.get());
    platform::log::warning("net", std::string(MODULE_NAME) + ": " + INTERFACE_NOT_REGISTRED + ": " + std::string(key));
    common::logger::ErrorLog::add(INTERFACE_NOT_REGISTRED);
    return {};
}

void NetworkServiceModule::destroy() {
    BaseModule::destroy();
    // The destructor calls destroy again; the creator is then already gone and this returns.
    if (!_creator) return;
    _creator->destroy();
    _creator.reset();
}

}  // namespace core::networking
