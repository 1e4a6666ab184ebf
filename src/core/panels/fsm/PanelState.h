/*
 * Fixes the names of the states in a panel's machine as constants, so that code referring to a
 * state shares one spelling.
 */
#pragma once
#include <string>
#include <string_view>

#include "core/fsm/State.h"

namespace core::panels::fsm {

// A state of a panel's machine.
class PanelState : public core::fsm::State {
public:
    static constexpr std::string_view STATE_SHOWN = "state.panel.shown";
    static constexpr std::string_view STATE_HIDED = "state.panel.hided";
    static constexpr std::string_view STATE_TRANSITION_TO_HIDE = "state.panel.transitionToHide";
    static constexpr std::string_view STATE_TRANSITION_TO_SHOW = "state.panel.transitionToShow";
    static constexpr std::string_view STATE_LOADING_ASSETS = "state.panel.loadingAssets";

    // Takes an owned string, so the string_view constants need an explicit conversion, as in the
    // base configuration.
    explicit PanelState(std::string name, platform::data::Value data = {}) : State(std::move(name), std::move(data)) {}
};

}  // namespace core::panels::fsm
