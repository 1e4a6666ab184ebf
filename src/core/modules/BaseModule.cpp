/*
 * Supplies the defaults a module inherits: an initialize() that does nothing, and a null service
 * for any key.
 */
#include "core/modules/BaseModule.h"

#include "core/modules/ModuleEvent.h"

namespace core::modules {

void BaseModule::initialize(app::IApplicationContext&, platform::data::Dict&) {}

platform::data::Value BaseModule::getRealization(std::string_view) const { return {}; }

std::string BaseModule::toString() const { return "[object " + (_info ? _info->getName() : std::string("BaseModule")) + "]"; }

// The registrator may start the following modules inside this dispatch, before it returns.
void BaseModule::handleModuleInitialization() {
    ModuleEvent event(ModuleEvent::EVENT_MODULE_INITIALIZED, this);
    dispatchEvent(event);
}

}  // namespace core::modules
