#pragma once
// A module that serves one service in place of another module's: it starts
// after that module, so its registration is the one the context serves.
#include <string>
#include <string_view>

#include "core/modules/BaseModule.h"
#include "platform/data/Value.h"

namespace testsupport {

class ServiceOverrideModule : public core::modules::BaseModule {
public:
    // `name` starts after the module `after` and serves `service` under `key`.
    ServiceOverrideModule(std::string name, std::string after, std::string key, platform::data::Value service);
    void initialize(core::app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;

private:
    std::string _key;
    platform::data::Value _service;
};

}  // namespace testsupport
