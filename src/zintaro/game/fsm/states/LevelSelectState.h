#pragma once
// Level select: each entry opens the level-select screen, draws a new colour
// order for the current level and reports the page view. A chosen level with
// a life left becomes the current one and the screen is asked for its loading
// overlay (later choices are ignored until the next entry); with no life the
// lives popup opens and the state keeps listening. The end of the regular
// levels shows the game-completed popup once per installation.
#include <array>
#include <string>

#include "platform/events/Event.h"
#include "zintaro/game/fsm/states/AppState.h"
#include "zintaro/game/settings/PanelNames.h"

namespace zintaro::game::fsm::states {

class LevelSelectState : public AppState {
public:
    static constexpr const char* Name = "LevelsSelectState";
    // Holds "true" once the game-completed popup has been shown.
    static constexpr const char* REGULAR_LEVELS_COMPLETED_KEY = "regularLevelsCompleted";
    // Closed by name, in this order, when the state is left.
    static constexpr std::array<const char*, 8> PANELS_CLOSED_ON_EXIT{
        settings::PanelNames::LEVELS_PANEL,         settings::PanelNames::GET_COINS_POPUP,
        settings::PanelNames::GET_LIVES_POPUP,      settings::PanelNames::GAME_COMPLETED_PANEL,
        settings::PanelNames::GAMEEND_PANEL,        settings::PanelNames::GOAL_PANEL,
        settings::PanelNames::EXPLAIN_GIFT_ICON_POPUP, settings::PanelNames::BUY_RESULT_POPUP};

    LevelSelectState(std::string name, core::app::IApplicationContext& context) : AppState(std::move(name), context) {}

    void enter() override;
    void exit() override;
    void dispose() override;

private:
    void onLevelSelected(platform::events::Event& event);
    void onRegularLevelsCompleted(platform::events::Event& event);
    void unsubscribe();
};

}  // namespace zintaro::game::fsm::states
