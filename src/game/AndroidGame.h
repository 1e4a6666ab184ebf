#pragma once
// The device's game object: the game object plus the device services (push
// notifications, the ad mediator, local notifications, game services and the
// coin-purchase director).
#include <memory>

#include "zintaro/game/Game.h"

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

namespace game {

class AndroidGame : public zintaro::game::Game {
public:
    explicit AndroidGame(const platform::data::Dict& gameParams);
    ~AndroidGame() override;

    // The device step: the push manager, the ad mediator (handed to the
    // global game data), local notifications where the device has them, the
    // game-service manager's start; then the game object's own step.
    void initialize() override;
    // The game object's start, then the purchase director, which completes
    // the purchases still owned.
    void start() override;
    void pause() override;
    void resume() override;
    // The purchase director and the push manager go; the global game data
    // forgets the ad mediator and notification manager this object made.
    void destroy() override;

    ads::HeyzapAdMediator* adMediator() const { return _adMediator.get(); }
    purchase::IAPDirector* iapDirector() const { return _iapDirector.get(); }

private:
    std::unique_ptr<notifications::PushNotificationsManager> _pushNotificationsManager;
    std::unique_ptr<ads::HeyzapAdMediator> _adMediator;
    std::unique_ptr<notifications::NotificationManager> _notificationManager;
    std::unique_ptr<purchase::IAPDirector> _iapDirector;
    bool _initialized = false;
};

}  // namespace game
