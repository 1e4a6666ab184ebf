/*
 * Names the two events by which a transition tells its panel that showing or hiding has ended.
 */
#pragma once
#include <string_view>

#include "core/panels/events/PanelEvent.h"

namespace core::panels::events {

// The end of a panel's show or hide transition.
class PanelTransitionEvent : public PanelEvent {
public:
    static constexpr std::string_view PANEL_SHOW_TRANSITION_FINISHED = "event.panel.showTransitionFinished";
    static constexpr std::string_view PANEL_HIDE_TRANSITION_FINISHED = "event.panel.hideTransitionFinished";

    // The panel's default transitions pass the type alone, leaving name and topic empty.
    explicit PanelTransitionEvent(std::string_view type, std::string name = {}, std::string topic = {})
        : PanelEvent(type, std::move(name), std::move(topic)) {}
};

}  // namespace core::panels::events
