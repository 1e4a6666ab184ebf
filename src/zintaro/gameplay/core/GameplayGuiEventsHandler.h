#pragma once
#include "platform/events/Event.h"

namespace core::app {
class IApplicationContext;
}

namespace zintaro::gameplay::core {

class GameplayController;

// Turns the screens' GUI events into state-change requests: pause (unless the
// board has ended the level), resume and end become gameplay requests, the
// level-select request leaves the level.
class GameplayGuiEventsHandler {
public:
    GameplayGuiEventsHandler(::core::app::IApplicationContext* context, GameplayController* gameplay);
    ~GameplayGuiEventsHandler();
    GameplayGuiEventsHandler(const GameplayGuiEventsHandler&) = delete;
    GameplayGuiEventsHandler& operator=(const GameplayGuiEventsHandler&) = delete;

    void initialize();
    void dispose();

private:
    void onPause(platform::events::Event& event);
    void onResume(platform::events::Event& event);
    void onGameend(platform::events::Event& event);
    void onLevelSelect(platform::events::Event& event);
    void request(std::string_view state);

    ::core::app::IApplicationContext* _context;
    GameplayController* _gameplay;
    bool _listening = false;
};

}  // namespace zintaro::gameplay::core
