/*
 * Publishes the event bus as a module. The constructor registers the interface name, initialize
 * builds the bus from the context and parameters, and getRealization then gives out a reference to
 * it while the module keeps ownership.
 */
#include "core/eventbus/EventBusModule.h"

#include "core/eventbus/EventBusModuleInfo.h"

namespace core::eventbus {

EventBusModule::EventBusModule() {
    _interfaces.emplace_back(INTERFACE_IQOVEVENTBUS);
    _info = std::make_unique<EventBusModuleInfo>(std::string(MODULE_NAME));
}

void EventBusModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    // The bus looks up the pool manager while being constructed, so that service has to be
    // obtainable from the context by now.
    _busImplementation = std::make_unique<EventBusProxy>(&context, &params);
    handleModuleInitialization();
}

platform::data::Value EventBusModule::getRealization(std::string_view key) const {
    if (key != INTERFACE_IQOVEVENTBUS || !_busImplementation) return {};
    return platform::data::Value::ref<IQovEventBus>(_busImplementation.get());
}

}  // namespace core::eventbus
