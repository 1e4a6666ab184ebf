#pragma once
#include <string_view>

#include "platform/events/Event.h"

namespace zintaro::gameplay::core {

// The GUI event types that the level's screens and the game shell exchange.
// They travel as scene events of the bus (with data where noted), or, for the
// three end-of-level choices, as display events on the end panel's box.
class GuiEvent : public platform::events::Event {
public:
    static constexpr std::string_view GAMEEND_MENU_CLICKED = "GAMEEND_MENU_CLICKED";
    static constexpr std::string_view GAMEEND_REPLAY_CLICKED = "GAMEEND_REPLAY_CLICKED";
    static constexpr std::string_view GAMEEND_NEXT_LEVEL_CLICKED = "GAMEEND_NEXT_LEVEL_CLICKED";
    static constexpr std::string_view PauseButtonActivated = "GuiEvent.PauseButtonActivated";
    static constexpr std::string_view GameendButtonActivated = "GuiEvent.GameendButtonActivated";
    static constexpr std::string_view ResumeButtonActivated = "GuiEvent.ResumeButtonActivated";
    static constexpr std::string_view GameplayLevelSelectPanel = "GuiEvent.GameplayLevelSelectPanel";
    // Data {musicState}.
    static constexpr std::string_view MuteSoundButton = "GuiEvent.MuteSoundButton";
    // Data {vibrationState}.
    static constexpr std::string_view VibrationButton = "GuiEvent.VibrationButton";
    static constexpr std::string_view IntroPlayButtonClicked = "GuiEvent.IntroPlayButtonClicked";

    explicit GuiEvent(std::string_view type, bool bubbles = false, bool cancelable = false)
        : Event(type, bubbles), _cancelable(cancelable) {}

    bool cancelable() const { return _cancelable; }

private:
    bool _cancelable;
};

}  // namespace zintaro::gameplay::core
