#pragma once
// A module that offers a recording analytics manager in place of the
// analytics module's own: it starts after that module, so its registration
// is the one the context serves.
#include <string_view>

#include "core/modules/BaseModule.h"
#include "support/RecordingAnalyticManager.h"

namespace testsupport {

class RecordingAnalyticModule : public core::modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "RecordingAnalyticModule";
    RecordingAnalyticModule();
    void initialize(core::app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;
    RecordingAnalyticManager& manager() { return _manager; }

private:
    RecordingAnalyticManager _manager;
};

}  // namespace testsupport
