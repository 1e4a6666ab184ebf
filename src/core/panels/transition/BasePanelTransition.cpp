#include "core/panels/transition/BasePanelTransition.h"

namespace core::panels::transition {

BasePanelTransition::BasePanelTransition(std::unique_ptr<events::PanelTransitionEvent> finishEvent, IPanel* panel)
    : _panel(panel), _finishEvent(std::move(finishEvent)) {}

void BasePanelTransition::start() { onComplete(); }

void BasePanelTransition::onComplete() {
    if (!_finishEvent) return;
    // The panel may drop this transition while it hears the event.
    auto self = weak_from_this().lock();
    _finishEvent->reset(_finishEvent->type(), false, _finishEvent->data());
    dispatchEvent(*_finishEvent);
}

}  // namespace core::panels::transition
