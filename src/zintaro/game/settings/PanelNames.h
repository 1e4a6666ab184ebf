#pragma once
// The names under which screens and popups are registered with the panel
// manager and by which they are opened and closed.

namespace zintaro::game::settings {

struct PanelNames {
    static constexpr const char* INTRO_PANEL = "IntroPanel";
    static constexpr const char* LEVELS_PANEL = "LevelSelectPanel";
    static constexpr const char* GOAL_PANEL = "GoalPanel";
    static constexpr const char* GAMEEND_PANEL = "GameEndPanel";
    static constexpr const char* PAUSE_PANEL = "PausePanel";
    static constexpr const char* GAME_PANEL = "GamePanel";
    static constexpr const char* DEFAULT_MESSAGE = "DefaultMessage";
    static constexpr const char* GAME_COMPLETED_PANEL = "GameCompletedPopup";
    static constexpr const char* BUY_RESULT_POPUP = "BuyResultPopup";
    static constexpr const char* GET_LIVES_POPUP = "GetLivesPopup";
    static constexpr const char* GET_COINS_POPUP = "GetCoinsPopup";
    static constexpr const char* RATE_GAME_POPUP = "RateGamePopup";
    static constexpr const char* EXPLAIN_GIFT_ICON_POPUP = "ExplainGiftIconPopup";
};

}  // namespace zintaro::game::settings
