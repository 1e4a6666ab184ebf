#pragma once
// The device's title: with the page protocol on and the user not registered,
// Play waits for "LOGIN_PROPOSITION_ABORTED" before it leads on; otherwise
// (always on a device without a hosting page) it leads on at once.
#include "zintaro/game/fsm/states/IntroState.h"

namespace game::fsm {

class AndroidIntroState : public zintaro::game::fsm::states::IntroState {
public:
    using IntroState::IntroState;

    void exit() override;

protected:
    void onIntroPlayClicked(platform::events::Event& event) override;

private:
    void onLoginPropositionAborted(platform::events::Event& event);
};

}  // namespace game::fsm
