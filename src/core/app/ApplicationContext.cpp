/*
 * Fronts the module registrator, so that callers deal with one object for modules, services and
 * start-up events. The constructor hooks the registrator's two events before initialize can start
 * any module, and the handlers send them on as the context's own. Service lookups ask the
 * registrator first and turn to the provider only on a null answer.
 */
#include "core/app/ApplicationContext.h"

#include "core/app/ApplicationContextEvent.h"

namespace core::app {

ApplicationContext::ApplicationContext() : _registrator(std::make_unique<modules::DefaultModuleRegistrator>()) {
    _registrator->addEventListener(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED, this, &ApplicationContext::onContextInitialized);
    _registrator->addEventListener(ApplicationContextEvent::EVENT_CONTEXT_STALLED, this, &ApplicationContext::onContextStalled);
}

ApplicationContext::~ApplicationContext() {
    _registrator->removeEventListener(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED, this,
                                      &ApplicationContext::onContextInitialized);
    _registrator->removeEventListener(ApplicationContextEvent::EVENT_CONTEXT_STALLED, this, &ApplicationContext::onContextStalled);
}

void ApplicationContext::initialize(platform::data::Dict& params) { _registrator->startInitialization(*this, params); }

platform::data::Value ApplicationContext::getRealizationByName(std::string_view key) const {
    platform::data::Value service = _registrator->getRealization(key);
    // The provider is optional; without one the registrator's null is returned as it is.
    if (service.isNull() && _realizations) return _realizations->getRealizationByName(key);
    return service;
}

void ApplicationContext::onContextInitialized(platform::events::Event&) {
    ApplicationContextEvent event(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED);
    dispatchEvent(event);
}

void ApplicationContext::onContextStalled(platform::events::Event& event) {
    // The received event's data goes along, so listeners on the context get the text of the stall.
    dispatchEventWith(ApplicationContextEvent::EVENT_CONTEXT_STALLED, false, event.data());
}

}  // namespace core::app
