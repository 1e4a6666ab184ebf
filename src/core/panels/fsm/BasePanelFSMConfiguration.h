#pragma once
#include "core/fsm/BaseFSMConfiguration.h"

namespace core::panels::fsm {

// The machine every panel owns: hided -> loadingAssets -> transitionToShow ->
// shown -> transitionToHide -> hided, starting in hided.
class BasePanelFSMConfiguration : public core::fsm::BaseFSMConfiguration {
public:
    BasePanelFSMConfiguration();

protected:
    // Adds the states and transitions; a derived configuration may do more.
    virtual void initialize();
};

}  // namespace core::panels::fsm
