/*
 * Reports an action's outcome as an event built on the stack with the action itself as its
 * payload, so listeners must not keep a pointer to that event after they return.
 */
#include "core/app/preloader/BaseApplicationPreloaderAction.h"

#include "core/app/preloader/ApplicationPreloaderActionEvent.h"

namespace core::app::preloader {

void BaseApplicationPreloaderAction::handleExecutionCompleted(platform::events::Event*) {
    ApplicationPreloaderActionEvent event(ApplicationPreloaderActionEvent::EVENT_ACTION_COMPLETED, this);
    dispatchEvent(event);
}

void BaseApplicationPreloaderAction::handleExecutionFailed(platform::events::Event*) {
    ApplicationPreloaderActionEvent event(ApplicationPreloaderActionEvent::EVENT_ACTION_FAILED, this);
    dispatchEvent(event);
}

}  // namespace core::app::preloader
