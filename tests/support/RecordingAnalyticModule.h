#pragma once
// A module that offers a recording analytics manager in place of the
// analytics module's own: it starts after that module, so its registration
// is the one the context serves.
#include <memory>
#include <string_view>

#include "support/RecordingAnalyticManager.h"
#include "support/ServiceOverrideModule.h"

namespace testsupport {

class RecordingAnalyticModule : public ServiceOverrideModule {
public:
    static constexpr std::string_view MODULE_NAME = "RecordingAnalyticModule";
    RecordingAnalyticModule() : RecordingAnalyticModule(std::make_shared<RecordingAnalyticManager>()) {}
    RecordingAnalyticManager& manager() { return *_manager; }

private:
    explicit RecordingAnalyticModule(std::shared_ptr<RecordingAnalyticManager> manager);
    std::shared_ptr<RecordingAnalyticManager> _manager;
};

}  // namespace testsupport
