#pragma once
#include "platform/events/EventDispatcher.h"

namespace core::panels {

// Listeners by event type on the scene's event dispatch (adding one listener
// twice for a type keeps one): the panel manager and the panel transitions.
class IPanelEventDispatcher : public platform::events::EventDispatcher {};

}  // namespace core::panels
