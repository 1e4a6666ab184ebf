#pragma once
#include <string_view>

#include "core/fsm/State.h"
#include "platform/events/Event.h"

namespace core::app {
class IApplicationContext;
}

namespace zintaro::gameplay::core::fsm::states {

// The pause popup is up: its entry opens "PausePanel", applies the popup's
// music and vibration switches (each followed by a save request) and reports
// the pause to analytics; its exit reports the resume. Disposed without its
// exit (the level left from the popup), it reports nothing.
class PausedState : public ::core::fsm::State {
public:
    static constexpr std::string_view Name = "gameplay.PausedState";

    explicit PausedState(platform::data::Value data = {}) : State(std::string(Name), std::move(data)) {}
    ~PausedState() override;

    void enter() override;
    void exit() override;
    void dispose() override;

private:
    void onMuteSound(platform::events::Event& event);
    void onVibration(platform::events::Event& event);
    void unsubscribe();

    ::core::app::IApplicationContext* _context = nullptr;
    bool _subscribed = false;
};

}  // namespace zintaro::gameplay::core::fsm::states
