#pragma once
// The contract of a module. A module creates its services in initialize() and
// announces readiness once, by dispatching ModuleEvent EVENT_MODULE_INITIALIZED
// carrying itself (inside initialize() or later). Its services are then
// fetched by key: getRealization(key) answers with an object reference of the
// exact interface type, e.g. Value::ref<IQovEventBus>(bus), so that
// IApplicationContext::getRealization<IQovEventBus>() can read it back.
#include <string>
#include <string_view>
#include <vector>

#include "core/modules/IModuleInfo.h"
#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"

namespace core::app {
class IApplicationContext;
}

namespace core::modules {

class IModule : public platform::events::EventDispatcher {
public:
    // params is the one dictionary shared by every module; it outlives the run.
    virtual void initialize(app::IApplicationContext& context, platform::data::Dict& params) = 0;
    // Null only for a broken module (the registrator refuses it).
    virtual IModuleInfo* getModuleInfo() const = 0;
    virtual const std::vector<std::string>& getInterfaces() const = 0;
    virtual platform::data::Value getRealization(std::string_view key) const = 0;
    virtual void destroy() = 0;
    // The module's text form in the registrator's traces.
    virtual std::string toString() const = 0;
};

}  // namespace core::modules
