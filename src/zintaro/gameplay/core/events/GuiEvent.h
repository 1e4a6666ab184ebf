#pragma once
#include <string_view>

namespace zintaro::gameplay::core::events {

// The type texts of the GUI events that the gameplay screens and the shell's
// screens exchange. They travel as scene-channel events of the bus (data
// where noted), or, for the three end-of-level ones, as display events on the
// end panel's content box.
struct GuiEvent {
    static constexpr std::string_view GAMEEND_MENU_CLICKED = "GAMEEND_MENU_CLICKED";
    static constexpr std::string_view GAMEEND_REPLAY_CLICKED = "GAMEEND_REPLAY_CLICKED";
    static constexpr std::string_view GAMEEND_NEXT_LEVEL_CLICKED = "GAMEEND_NEXT_LEVEL_CLICKED";
    // The HUD's pause button; no data.
    static constexpr std::string_view PauseButtonActivated = "GuiEvent.PauseButtonActivated";
    static constexpr std::string_view GameendButtonActivated = "GuiEvent.GameendButtonActivated";
    static constexpr std::string_view ResumeButtonActivated = "GuiEvent.ResumeButtonActivated";
    static constexpr std::string_view GameplayLevelSelectPanel = "GuiEvent.GameplayLevelSelectPanel";
    // {musicState}
    static constexpr std::string_view MuteSoundButton = "GuiEvent.MuteSoundButton";
    // {vibrationState}
    static constexpr std::string_view VibrationButton = "GuiEvent.VibrationButton";
    static constexpr std::string_view IntroPlayButtonClicked = "GuiEvent.IntroPlayButtonClicked";
};

}  // namespace zintaro::gameplay::core::events
