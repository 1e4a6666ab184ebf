/*
 * Keeps analytics calls as structured records that tests can filter by kind, and offers the
 * recorder to the app through a module that serves the analytics interface. The module owns the
 * manager, so references to it must not outlive the module.
 */
#include "support/RecordingAnalytics.h"

#include "core/analytic/AnalyticModule.h"
#include "core/modules/BaseModuleInfo.h"
#include "tavrin/FakeAsyncAction.h"

namespace testsupport {

namespace {
// The dependency makes the analytics module start before this one.
class Info : public core::modules::BaseModuleInfo {
public:
    Info() : BaseModuleInfo(std::string(RecordingAnalyticModule::MODULE_NAME)) {
        _version = "1.0.0";
        addDependency(std::string(core::analytic::AnalyticModule::MODULE_NAME));
    }
};
}  // namespace

std::vector<std::string> RecordingAnalyticManager::pages() const {
    std::vector<std::string> names;
    for (const Call& c : calls)
        if (c.what == "pageView") names.push_back(c.name);
    return names;
}

// Returns copies in call order, which stay valid when more calls are recorded.
std::vector<RecordingAnalyticManager::Call> RecordingAnalyticManager::of(const std::string& what) const {
    std::vector<Call> found;
    for (const Call& c : calls)
        if (c.what == what) found.push_back(c);
    return found;
}

// Returns a new action for each call, so callers get a real object instead of null.
RecordingAnalyticManager::Action RecordingAnalyticManager::record(std::string what, std::string name, int32_t step,
                                                                 platform::data::Value payload) {
    calls.push_back({std::move(what), std::move(name), step, std::move(payload)});
    return std::make_shared<tavrin::FakeAsyncAction>();
}

RecordingAnalyticModule::RecordingAnalyticModule() {
    _info = std::make_unique<Info>();
    _interfaces.push_back(std::string(core::analytic::IAnalyticManager::QUALIFIED_NAME));
}

void RecordingAnalyticModule::initialize(core::app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    // There is nothing to wait for, so the module reports itself initialized at once.
    handleModuleInitialization();
}

platform::data::Value RecordingAnalyticModule::getRealization(std::string_view key) const {
    // The method is const but the service is used through a mutable interface, hence the cast.
    // Other keys get an empty value.
    if (key == core::analytic::IAnalyticManager::QUALIFIED_NAME)
        return platform::data::Value::ref<core::analytic::IAnalyticManager>(const_cast<RecordingAnalyticManager*>(&_manager));
    return {};
}

}  // namespace testsupport
