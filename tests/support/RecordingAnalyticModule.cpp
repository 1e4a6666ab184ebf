/*
 * Hands the recording manager to the override base as the analytics service and keeps shared
 * ownership of it, so the bare pointer in the service value stays valid.
 */
#include "support/RecordingAnalyticModule.h"

#include "core/analytic/AnalyticModule.h"

namespace testsupport {

// The base is built before the members, so manager.get() is read before the move empties the
// pointer.
RecordingAnalyticModule::RecordingAnalyticModule(std::shared_ptr<RecordingAnalyticManager> manager)
    : ServiceOverrideModule(std::string(MODULE_NAME), std::string(core::analytic::AnalyticModule::MODULE_NAME),
                            std::string(core::analytic::IAnalyticManager::QUALIFIED_NAME),
                            platform::data::Value::ref<core::analytic::IAnalyticManager>(manager.get())),
      _manager(std::move(manager)) {}

}  // namespace testsupport
