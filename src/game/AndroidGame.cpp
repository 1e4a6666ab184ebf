/*
 * Wraps the base game's life cycle with the device services. initialize builds the services and
 * publishes raw pointers to the ad mediator and notification manager in DataAccessor, start adds
 * the purchase director, and pause and resume pass on to the mediator found there. This object
 * keeps ownership, so destroy has to withdraw those pointers before it frees what they point to.
 */
#include "game/AndroidGame.h"

#include "ads/HeyzapAdMediator.h"
#include "core/app/IApplicationContext.h"
#include "core/social/GameServiceManager.h"
#include "game/notifications/NotificationManager.h"
#include "game/notifications/PushNotificationsManager.h"
#include "game/purchase/IAPDirector.h"
#include "game/purchase/StoreManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Sprite.h"
#include "zintaro/game/settings/DataAccessor.h"

namespace game {

namespace {
constexpr const char* LOG = "game";
using zintaro::game::settings::DataAccessor;
}  // namespace

AndroidGame::AndroidGame(const platform::data::Dict& gameParams) : Game(gameParams) {}

// Inside a destructor the call reaches this class's destroy, not an override in a subclass.
AndroidGame::~AndroidGame() { destroy(); }

void AndroidGame::initialize() {
    // destroy does not clear this flag, so the setup runs at most once for an object.
    if (_initialized) return;
    _initialized = true;
    if (!_context) {
        platform::log::error(LOG, "the game object has no application context: purchases, ads, game services and "
                                  "notifications are off");
        Game::initialize();
        return;
    }
    _pushNotificationsManager = std::make_unique<notifications::PushNotificationsManager>(*_context);
    _adMediator = std::make_unique<ads::HeyzapAdMediator>(*_context);
    DataAccessor::instance().setAdMediator(_adMediator.get());
    if (notifications::NotificationManager::isSupported()) {
        _notificationManager = std::make_unique<notifications::NotificationManager>();
        DataAccessor::instance().setNotificationManager(_notificationManager.get());
        _notificationManager->initialize();
    } else {
        platform::log::info(LOG, "this device has no local notifications");
    }
    // This manager belongs to the context's registry, not to this object, so destroy leaves it
    // alone.
    if (auto* gameServices = _context->getRealization<core::social::GameServiceManager>())
        gameServices->initialize(*_context);
    else
        platform::log::error(LOG, "no game service manager is registered: sign-in and achievements are off");
    // Runs last, so the base step finds the mediator and notification manager already in
    // DataAccessor.
    Game::initialize();
}

void AndroidGame::start() {
    // Taken before the director is made: a later start runs the base step and keeps the existing
    // director.
    const bool first = !_iapDirector;
    Game::start();
    if (!first || !_context) return;
    std::shared_ptr<platform::scene::DisplayObjectContainer> root;
    // The root stays null when the scene root is not a Sprite. shared_from_this shares the
    // existing ownership and needs the sprite to be held by a shared_ptr already.
    if (auto* sprite = _sceneRoot.as<platform::scene::Sprite>())
        root = std::static_pointer_cast<platform::scene::DisplayObjectContainer>(sprite->shared_from_this());
    _iapDirector = std::make_unique<purchase::IAPDirector>(*_context, root, false);
}

void AndroidGame::pause() {
    Game::pause();
    // The shared slot may be empty, for instance when initialize found no context.
    if (auto* mediator = DataAccessor::instance().adMediator()) mediator->deactivate();
}

void AndroidGame::resume() {
    Game::resume();
    if (auto* mediator = DataAccessor::instance().adMediator()) mediator->activate();
}

// Can run twice, once by hand and once from the destructor, so each member is checked before use.
// The director and the push manager go before the base game is torn down.
void AndroidGame::destroy() {
    if (_iapDirector) _iapDirector->destroy();
    _iapDirector.reset();
    if (_pushNotificationsManager) _pushNotificationsManager->destroy();
    _pushNotificationsManager.reset();
    Game::destroy();
    // What this object made and handed out must not outlive it.
    purchase::StoreManager::resetInstance();
    auto& data = DataAccessor::instance();
    // Clears the slot only while it still holds this object's own mediator, so one set by other
    // code stays. The same holds for the notification manager.
    if (_adMediator && data.adMediator() == _adMediator.get()) data.setAdMediator(nullptr);
    if (_notificationManager && data.notificationManager() == _notificationManager.get()) data.setNotificationManager(nullptr);
    _notificationManager.reset();
    _adMediator.reset();
}

}  // namespace game
