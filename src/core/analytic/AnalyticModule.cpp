#include "core/analytic/AnalyticModule.h"

#include "core/analytic/AnalyticModuleInfo.h"
#include "core/common/logger/Logger.h"
#include "platform/log/Log.h"
#include "tavrin/FakeAnalyticManager.h"
#include "tavrin/analytics/AnalyticConfiguration.h"

namespace core::analytic {

AnalyticModule::AnalyticModule() {
    _interfaces.emplace_back(INTERFACE_IANALYTIC_MANAGER);
    _info = std::make_unique<AnalyticModuleInfo>(std::string(MODULE_NAME));
}

void AnalyticModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    const platform::data::Value* flag = params.find(PARAM_USE_FAKE_IMPLEMENTATION);
    _useFakeImplementation = flag && flag->isTrue();
    common::logger::Logger::log(std::string("--- use fake analytics =") + (_useFakeImplementation ? "true" : "false"));
    if (!_useFakeImplementation)
        platform::log::info("analytics", "analytics delivery is not part of this build: events are accepted and dropped");
    _analyticManager = std::make_unique<tavrin::FakeAnalyticManager>();
    std::shared_ptr<const tavrin::analytics::AnalyticConfiguration> configuration;
    if (const platform::data::Value* conf = params.find(PARAM_CONFIGURATION); conf && conf->objectRef()) {
        if (conf->as<tavrin::analytics::AnalyticConfiguration>())
            configuration = std::static_pointer_cast<const tavrin::analytics::AnalyticConfiguration>(conf->objectRef()->owner);
    }
    _analyticManager->initialize(configuration);
    handleModuleInitialization();
}

platform::data::Value AnalyticModule::getRealization(std::string_view key) const {
    if (key != INTERFACE_IANALYTIC_MANAGER || !_analyticManager) return {};
    return platform::data::Value::ref<IAnalyticManager>(_analyticManager.get());
}

}  // namespace core::analytic
