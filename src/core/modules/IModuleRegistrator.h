#pragma once
#include <memory>
#include <string_view>

#include "core/modules/IModule.h"
#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"

namespace core::app {
class IApplicationContext;
}

namespace core::modules {

// Checks, orders and starts the modules one at a time; dispatches
// ApplicationContextEvent EVENT_CONTEXT_INITIALIZED when the last is ready.
class IModuleRegistrator : public platform::events::EventDispatcher {
public:
    // False when the module or its info is null.
    virtual bool addModule(std::shared_ptr<IModule> module) = 0;
    virtual std::shared_ptr<IModule> getModule(std::string_view name) const = 0;
    virtual void startInitialization(app::IApplicationContext& context, platform::data::Dict& params) = 0;
    virtual bool isInitializationStarted() const = 0;
    virtual void destroy() = 0;
    virtual platform::data::Value getRealization(std::string_view key) const = 0;
};

}  // namespace core::modules
