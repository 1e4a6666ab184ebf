/*
 * Extends the outcome handlers of the base request so that code outside the class can follow a
 * hit. A load ends in the base's finish, which calls one of these overrides; the override lets the
 * base trace the outcome, then dispatches the same type and data to its listeners.
 */
#include "tavrin/analytics/ga/QovGIFRequest.h"

#include "core/common/logger/Logger.h"

namespace tavrin::analytics::ga {

using platform::events::Event;

QovGIFRequest::QovGIFRequest(std::shared_ptr<web::Configuration> config, std::shared_ptr<web::DebugConfiguration> debug,
                             std::shared_ptr<web::Buffer> buffer, std::shared_ptr<web::Environment> environment)
    : GIFRequest(std::move(config), std::move(debug), std::move(buffer), std::move(environment)) {}

void QovGIFRequest::onSecurityError(Event& event) {
    GIFRequest::onSecurityError(event);
    dispatchEventWith(event.type(), false, event.data());
}

void QovGIFRequest::onIOError(Event& event) {
    GIFRequest::onIOError(event);
    dispatchEventWith(event.type(), false, event.data());
}

void QovGIFRequest::onComplete(Event& event) {
    GIFRequest::onComplete(event);
    // Written whether or not the tracker's trace is active, unlike the line from the base handler.
    core::common::logger::Logger::log("QovGIFRequest sended :: " + event.data().dump());
    dispatchEventWith(event.type(), false, event.data());
}

}  // namespace tavrin::analytics::ga
