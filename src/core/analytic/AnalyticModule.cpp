/*
 * Chooses between the real and the fake analytics manager, starts the chosen one and offers it to
 * the application through getRealization. The choice depends on two entries of the parameter
 * dictionary, and the tracking user id goes back into that same dictionary. Until initialize has
 * run there is no manager to hand out.
 */
#include "core/analytic/AnalyticModule.h"

#include "core/analytic/AnalyticModuleInfo.h"
#include "core/common/logger/Logger.h"
#include "platform/log/Log.h"
#include "tavrin/AnalyticManager.h"
#include "tavrin/FakeAnalyticManager.h"
#include "tavrin/analytics/AnalyticConfiguration.h"
#include "tavrin/analytics/sdk/Events.h"

namespace core::analytic {

AnalyticModule::AnalyticModule() {
    _interfaces.emplace_back(INTERFACE_IANALYTIC_MANAGER);
    _info = std::make_unique<AnalyticModuleInfo>(std::string(MODULE_NAME));
}

void AnalyticModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    const platform::data::Value* flag = params.find(PARAM_USE_FAKE_IMPLEMENTATION);
    // A missing entry counts as false, so the real manager is the default.
    _useFakeImplementation = flag && flag->isTrue();
    common::logger::Logger::log(std::string("--- use fake analytics =") + (_useFakeImplementation ? "true" : "false"));
    std::shared_ptr<const tavrin::analytics::AnalyticConfiguration> configuration;
    if (const platform::data::Value* conf = params.find(PARAM_CONFIGURATION); conf && conf->objectRef()) {
        // The type is tested first because static_pointer_cast checks nothing. An object of
        // another type leaves configuration null, which leads to the fake below. Casting the owner
        // shares ownership, so the configuration outlives the dictionary.
        if (conf->as<tavrin::analytics::AnalyticConfiguration>())
            configuration = std::static_pointer_cast<const tavrin::analytics::AnalyticConfiguration>(conf->objectRef()->owner);
    }
    // The field keeps what was asked for and this local what is used: with the flag false and no
    // configuration, useFakeImplementation() answers false while the fake serves.
    bool useFake = _useFakeImplementation;
    if (!useFake && (!configuration || !configuration->taInfo())) {
        platform::log::warning("analytics", "no analytics configuration: events are accepted and dropped");
        useFake = true;
    }
    if (useFake) _analyticManager = std::make_unique<tavrin::FakeAnalyticManager>();
    else _analyticManager = std::make_unique<tavrin::AnalyticManager>();
    _analyticManager->initialize(configuration);
    // Has to follow the manager's initialize, which starts the SDK that supplies the id. With the
    // fake, the key is not written.
    if (!useFake) params.set(TAVRIN_ANALYTIC_USER_ID, tavrin::analytics::sdk::Events::track().environment()->userId());
    handleModuleInitialization();
}

platform::data::Value AnalyticModule::getRealization(std::string_view key) const {
    if (key != INTERFACE_IANALYTIC_MANAGER || !_analyticManager) return {};
    // The module keeps ownership, so the pointer handed out is good only until the module is
    // destroyed or initialised again.
    return platform::data::Value::ref<IAnalyticManager>(_analyticManager.get());
}

}  // namespace core::analytic
