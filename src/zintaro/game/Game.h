#pragma once
// The game object: it owns the app state machine "AppFms", switches it on
// every AppFsmChangeStateEvent inside the dispatch that asks (a request for
// the state it is in is ignored), turns the Back key into
// "uiEventBackButtonPressed" on "TOPIC_UI" outside the title, pauses and
// resumes the sounds with the app, and passes logic ticks and renders on only
// while a level is being played. Built in two phases: the constructor takes
// the parameters, initialize() is the overridable step the configurator calls
// once before start.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/game/BaseGame.h"

namespace core::eventbus {
class IQovEventBus;
}
namespace core::fsm {
class IFSM;
class IFSMConfiguration;
class FSMEvent;
}  // namespace core::fsm
namespace core::sounds {
class ISoundManager;
}
namespace platform::display {
class NativeStage;
}
namespace platform::events {
class Event;
}
namespace zintaro::app {
class StorageManager;
}

namespace zintaro::game {

namespace fsm {
class AppFsmChangeStateEvent;
}

class Game : public core::game::BaseGame {
public:
    static constexpr std::string_view GAME_PARAM_FSM_CONFIG = "game.parameter.game_param_fsm_config";

    // The machine's configuration is a shared IFSMConfiguration under GAME_PARAM_FSM_CONFIG.
    explicit Game(const platform::data::Dict& gameParams);
    ~Game() override;

    void initialize() override {}
    void start() override;
    void updateLogic(double dt) override;
    void render(double factor) override;
    void destroy() override;

    core::fsm::IFSM* appFsm() const { return _fsm.get(); }
    // Play automation (`--level N`, `--seed S`): once started, the game goes
    // straight from the title (through its Play, which closes the title panel)
    // through level select into level N (from 0), its rules' stream seeded
    // with S; -1: the title stays.
    void setDirectLevel(int level, std::optional<uint64_t> seed);
    // The referral source in a page location: after its last "?", the value of
    // the first of "rs", "ref" and "fb_source" that has one (an empty one
    // counts); none without a "?" or any of them.
    static std::optional<std::string> refSourceOf(std::string_view location);

protected:
    void onGameStateEventHandler(fsm::AppFsmChangeStateEvent& event);
    void handleKeyDown(platform::events::Event& event);
    void onActivate(platform::events::Event& event);
    void onDeactivate(platform::events::Event& event);
    void onStateChanged(core::fsm::FSMEvent& event);
    platform::display::NativeStage* nativeStage() const;
    // From the hosting page's location; none where no page hosts the game.
    std::optional<std::string> getRefSource() const;

    platform::data::Value _fsmConfigHolder;
    core::fsm::IFSMConfiguration* _fsmConfig = nullptr;
    std::shared_ptr<core::fsm::IFSM> _fsm;
    core::sounds::ISoundManager* _soundManager = nullptr;
    core::eventbus::IQovEventBus* _eventBus = nullptr;
    std::unique_ptr<app::StorageManager> _storageManager;

private:
    void openDirectLevel();

    bool _started = false;
    int _directLevel = -1;
    std::optional<uint64_t> _directSeed;
};

}  // namespace zintaro::game
