#pragma once
#include <memory>

#include "core/panels/IPanel.h"
#include "core/panels/events/PanelTransitionEvent.h"
#include "core/panels/transition/IPanelTransition.h"

namespace core::panels::transition {

// A transition that ends at once. A derived transition animates the panel in
// start() and calls onComplete() when the animation has ended. The same
// finish event object goes out on every completion.
class BasePanelTransition : public IPanelTransition, public std::enable_shared_from_this<BasePanelTransition> {
public:
    BasePanelTransition(std::unique_ptr<events::PanelTransitionEvent> finishEvent, IPanel* panel);

    void start() override;

protected:
    // Dispatches the finish event, when there is one.
    virtual void onComplete();

    IPanel* _panel;

private:
    std::unique_ptr<events::PanelTransitionEvent> _finishEvent;
};

}  // namespace core::panels::transition
