#pragma once
// The app state machine "AppFms": start-up work, the title, level select and
// the playing of a level. Built in two phases: the constructor keeps the
// context, initialize() asks the (overridable) factories for the states and
// lays out the eight transitions, so that a device configuration's factories
// are the ones that run. create<C>() does both.
#include <memory>

#include "core/fsm/BaseFSMConfiguration.h"

namespace core::app {
class IApplicationContext;
}

namespace zintaro::game::fsm {

class AppFsmConfiguration : public core::fsm::BaseFSMConfiguration {
public:
    static constexpr const char* FSM_NAME = "AppFms";

    explicit AppFsmConfiguration(core::app::IApplicationContext& context);

    // The states in the order initialize, intro, level select, game; the eight
    // transitions; the initialize state first. Runs once (a second call does nothing).
    void initialize();

    template <class C>
    static std::shared_ptr<C> create(core::app::IApplicationContext& context) {
        auto configuration = std::make_shared<C>(context);
        configuration->initialize();
        return configuration;
    }

protected:
    virtual std::shared_ptr<core::fsm::IState> createInitializeState();
    virtual std::shared_ptr<core::fsm::IState> createIntroState();
    virtual std::shared_ptr<core::fsm::IState> createGameState();

    core::app::IApplicationContext& context;

private:
    bool _initialized = false;
};

}  // namespace zintaro::game::fsm
