#pragma once
#include "core/panels/IPanelEventDispatcher.h"

namespace core::panels::transition {

// Shows or hides a panel and announces its end with its finish event.
class IPanelTransition : public IPanelEventDispatcher {
public:
    virtual void start() = 0;
};

}  // namespace core::panels::transition
