/*
 * Connects the machine factory to the application: initialize looks up the bus and the pool
 * manager in the context and builds the factory over them, and getRealization hands it out by
 * interface key until destroy.
 */
#include "core/fsm/FSMModule.h"

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/fsm/FSMModuleInfo.h"
#include "core/poolmanager/IPoolManager.h"

namespace core::fsm {

FSMModule::FSMModule() {
    _interfaces.emplace_back(INTERFACE_FSMFACTORY);
    _info = std::make_unique<FSMModuleInfo>(std::string(MODULE_NAME));
}

void FSMModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    auto* poolManager = context.getRealization<poolmanager::IPoolManager>();
    auto* bus = context.getRealization<eventbus::IQovEventBus>();
    // Built before initialization is reported, so the factory can be requested from then on.
    _fsmFactory = std::make_unique<DefaultFSMFactory>(bus, poolManager);
    _destroyed = false;
    handleModuleInitialization();
}

platform::data::Value FSMModule::getRealization(std::string_view key) const {
    // An unknown key, a call before initialize and a call after destroy all give an empty value.
    if (key != INTERFACE_FSMFACTORY || !_fsmFactory || _destroyed) return {};
    return platform::data::Value::ref<IFSMFactory>(_fsmFactory.get());
}

void FSMModule::destroy() {
    BaseModule::destroy();
    _destroyed = true;
}

}  // namespace core::fsm
