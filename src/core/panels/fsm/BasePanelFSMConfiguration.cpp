/*
 * Builds the state graph of a panel's machine: five states joined in a closed ring, so each has
 * exactly one way out and the cycle can run again.
 */
#include "core/panels/fsm/BasePanelFSMConfiguration.h"

#include <memory>

#include "core/panels/fsm/PanelState.h"

namespace core::panels::fsm {

// During this constructor a derived override of initialize() cannot run yet, and the qualified
// call makes that plain; a derived class must add its own states itself.
BasePanelFSMConfiguration::BasePanelFSMConfiguration() { BasePanelFSMConfiguration::initialize(); }

void BasePanelFSMConfiguration::initialize() {
    auto shown = std::make_shared<PanelState>(std::string(PanelState::STATE_SHOWN));
    auto hided = std::make_shared<PanelState>(std::string(PanelState::STATE_HIDED));
    auto toHide = std::make_shared<PanelState>(std::string(PanelState::STATE_TRANSITION_TO_HIDE));
    auto toShow = std::make_shared<PanelState>(std::string(PanelState::STATE_TRANSITION_TO_SHOW));
    auto loading = std::make_shared<PanelState>(std::string(PanelState::STATE_LOADING_ASSETS));
    addState(shown);
    addState(hided);
    addState(toHide);
    addState(toShow);
    addState(loading);
    addTransition(hided, loading);
    addTransition(loading, toShow);
    addTransition(toShow, shown);
    addTransition(shown, toHide);
    addTransition(toHide, hided);
    setInitialState(hided);
}

}  // namespace core::panels::fsm
