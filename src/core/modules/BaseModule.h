#pragma once
// The base of every module. A subclass appends its interface keys to
// _interfaces and creates _info in its constructor; its initialize() calls the
// base, creates its service and calls handleModuleInitialization() once the
// service is ready; getRealization() answers its own keys; destroy() calls the base.
#include <memory>
#include <string>
#include <vector>

#include "core/modules/IModule.h"

namespace core::modules {

class BaseModule : public IModule {
public:
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    IModuleInfo* getModuleInfo() const override { return _info.get(); }
    const std::vector<std::string>& getInterfaces() const override { return _interfaces; }
    platform::data::Value getRealization(std::string_view key) const override;
    void destroy() override {}
    std::string toString() const override;

protected:
    // Announces readiness: dispatches ModuleEvent EVENT_MODULE_INITIALIZED carrying this module.
    void handleModuleInitialization();

    std::vector<std::string> _interfaces;
    std::unique_ptr<IModuleInfo> _info;
};

}  // namespace core::modules
