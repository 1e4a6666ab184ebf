/*
 * Carries the outcome of one start-up action to its listeners: the event type says completed or
 * failed, and action() says which action it was, so one handler can serve several actions.
 */
#pragma once
#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace core::app::preloader {

class IApplicationPreloaderAction;

class ApplicationPreloaderActionEvent : public platform::events::Event {
public:
    static constexpr std::string_view EVENT_ACTION_COMPLETED = "event.preloaderAction.completed";
    static constexpr std::string_view EVENT_ACTION_FAILED = "event.preloaderAction.failed";

    ApplicationPreloaderActionEvent(std::string_view type, IApplicationPreloaderAction* action, bool bubbles = false)
        : Event(type, bubbles), _action(action) {}

    IApplicationPreloaderAction* action() const { return _action; }
    ApplicationPreloaderActionEvent clone() const { return ApplicationPreloaderActionEvent(type(), _action, bubbles()); }
    std::string toString() const {
        return "[ApplicationPreloaderActionEvent type=\"" + type() + "\" bubbles=" + (bubbles() ? "true" : "false") +
               " cancelable=false eventPhase=2]";
    }

private:
    // Not owned: the event neither keeps the action alive nor deletes it, and clone() copies just
    // the pointer.
    IApplicationPreloaderAction* _action;
};

}  // namespace core::app::preloader
