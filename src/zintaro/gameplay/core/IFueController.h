#pragma once
#include <functional>
#include <memory>

#include "platform/events/EventDispatcher.h"

namespace zintaro::gameplay::core {

// The tutorial controller of one level. It dispatches its tutorial events on
// itself for the tutorial view. The board creates one per level through
// create(), which the gameplay presentation sets up with setFactory().
class IFueController : public platform::events::EventDispatcher {
public:
    using Factory = std::function<std::unique_ptr<IFueController>()>;

    // Tries to show the level's current instruction; repeated calls are fine.
    virtual void levelStarted() = 0;
    // False only while the two-meters instruction waits for its meters.
    virtual bool allowUsePowerUp() = 0;
    virtual void moveExecuted() = 0;
    virtual void moveEnded() = 0;
    virtual void powerupBarFilled() = 0;

    static void setFactory(Factory factory) { factoryRef() = std::move(factory); }
    static bool hasFactory() { return bool(factoryRef()); }
    // A new controller, or null while no factory is set (a board without a tutorial).
    static std::unique_ptr<IFueController> create() { return factoryRef() ? factoryRef()() : nullptr; }

private:
    static Factory& factoryRef() {
        static Factory f;
        return f;
    }
};

}  // namespace zintaro::gameplay::core
