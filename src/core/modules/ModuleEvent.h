#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace core::modules {

class IModule;

// A module's announcement that it is ready; carries the module.
class ModuleEvent : public platform::events::Event {
public:
    static constexpr std::string_view EVENT_MODULE_INITIALIZED = "event.modules.moduleInitialized";

    ModuleEvent(std::string_view type, IModule* module) : Event(type), _module(module) {}
    IModule* module() const { return _module; }

private:
    IModule* _module;
};

}  // namespace core::modules
