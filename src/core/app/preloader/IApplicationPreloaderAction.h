#pragma once
// One step of start-up work run after the asset files have loaded. After
// execute() it announces exactly one outcome, completed or failed, with an
// ApplicationPreloaderActionEvent carrying itself, inside execute() or later.
#include <string>

#include "platform/events/EventDispatcher.h"

namespace core::app {
class IApplicationContext;
}

namespace core::app::preloader {

class IApplicationPreloaderAction : public platform::events::EventDispatcher {
public:
    virtual void execute(IApplicationContext& context) = 0;
    virtual double getProgressWeight() const = 0;
    virtual std::string getId() const = 0;
};

}  // namespace core::app::preloader
