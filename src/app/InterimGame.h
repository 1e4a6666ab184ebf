#pragma once
#include <memory>

#include "core/game/BaseGame.h"

namespace ads {
class HeyzapAdMediator;
}
namespace game::notifications {
class NotificationManager;
class PushNotificationsManager;
}  // namespace game::notifications
namespace game::purchase {
class IAPDirector;
}
namespace zintaro::app {
class StorageManager;
}

namespace app {

// The game object until the game shell's own exists. Made, it creates the push
// manager, the ad mediator (handed to the global game data), the
// local-notification manager where the device has local notifications, and
// initialises the game service manager; started, it loads the global game
// data, sets up the save trigger and the store manager, and then creates the
// coin purchase director, which completes the purchases still owned. A
// service that is missing is logged and skipped.
class InterimGame : public core::game::BaseGame {
public:
    explicit InterimGame(const platform::data::Dict& gameParams);
    ~InterimGame() override;

    void start() override;
    void destroy() override;

    ads::HeyzapAdMediator* adMediator() const { return _adMediator.get(); }
    game::purchase::IAPDirector* director() const { return _director.get(); }

private:
    std::unique_ptr<game::notifications::PushNotificationsManager> _push;
    std::unique_ptr<ads::HeyzapAdMediator> _adMediator;
    std::unique_ptr<game::notifications::NotificationManager> _notifications;
    std::unique_ptr<zintaro::app::StorageManager> _saveTrigger;
    std::unique_ptr<game::purchase::IAPDirector> _director;
    bool _started = false;
};

}  // namespace app
