#include "support/RecordingAnalyticModule.h"

#include "core/analytic/AnalyticModule.h"
#include "core/modules/BaseModuleInfo.h"

namespace testsupport {

namespace {
class Info : public core::modules::BaseModuleInfo {
public:
    Info() : BaseModuleInfo(std::string(RecordingAnalyticModule::MODULE_NAME)) {
        _version = "1.0.0";
        addDependency(std::string(core::analytic::AnalyticModule::MODULE_NAME));
    }
};
}  // namespace

RecordingAnalyticModule::RecordingAnalyticModule() {
    _info = std::make_unique<Info>();
    _interfaces.push_back(std::string(core::analytic::IAnalyticManager::QUALIFIED_NAME));
}

void RecordingAnalyticModule::initialize(core::app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    handleModuleInitialization();
}

platform::data::Value RecordingAnalyticModule::getRealization(std::string_view key) const {
    if (key == core::analytic::IAnalyticManager::QUALIFIED_NAME)
        return platform::data::Value::ref<core::analytic::IAnalyticManager>(const_cast<RecordingAnalyticManager*>(&_manager));
    return {};
}

}  // namespace testsupport
