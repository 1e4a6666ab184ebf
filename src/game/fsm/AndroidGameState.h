#pragma once
// The device's level state: the base's, plus the hosting page's pause and
// resume commands while a level is played, and on exit every panel a level
// may have left open (end-of-level panel, popups, goal banner, message box).
#include "platform/events/Event.h"
#include "zintaro/game/fsm/states/GameState.h"

namespace game::fsm {

class AndroidGameState : public zintaro::game::fsm::states::GameState {
public:
    static constexpr const char* Name = "GamePlayState";

    using GameState::GameState;

    void enter() override;
    void exit() override;

    // What the exit closes by name: the panels level select closes, then the message box.
    static void closeLevelPanels(core::app::IApplicationContext& context);

private:
    void onPagePause(platform::events::Event& event);
    void onPageResume(platform::events::Event& event);
};

}  // namespace game::fsm
