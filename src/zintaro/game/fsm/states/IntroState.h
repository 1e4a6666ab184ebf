#pragma once
// The title: each entry opens the title screen, listens for Play and reports
// the page view; Play closes the title and asks for level select.
#include <string>

#include "platform/events/Event.h"
#include "zintaro/game/fsm/states/AppState.h"

namespace zintaro::game::fsm::states {

class IntroState : public AppState {
public:
    static constexpr const char* Name = "IntroState";

    IntroState(std::string name, core::app::IApplicationContext& context) : AppState(std::move(name), context) {}

    void enter() override;
    void exit() override;

protected:
    virtual void onIntroPlayClicked(platform::events::Event& event);
    void navigateToLevelSelectState();
};

}  // namespace zintaro::game::fsm::states
