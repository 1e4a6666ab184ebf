/*
 * Owns the game's service objects and ties their lives to the game object. The constructor makes
 * those that need only the context, start() loads the global data and makes the rest, and
 * destroy() undoes both. Without a context no service is made. DataAccessor receives bare pointers
 * to two of the objects, so these are withdrawn before the objects are freed.
 */
#include "app/InterimGame.h"

#include "ads/HeyzapAdMediator.h"
#include "app/StoreManager.h"
#include "core/app/IApplicationContext.h"
#include "core/social/GameServiceManager.h"
#include "game/notifications/NotificationManager.h"
#include "game/notifications/PushNotificationsManager.h"
#include "game/purchase/IAPDirector.h"
#include "platform/log/Log.h"
#include "platform/scene/Sprite.h"
#include "zintaro/app/StorageManager.h"
#include "zintaro/game/settings/DataAccessor.h"

namespace app {
namespace {
constexpr const char* LOG = "game";
using zintaro::game::settings::DataAccessor;
}  // namespace

InterimGame::InterimGame(const platform::data::Dict& gameParams) : BaseGame(gameParams) {
    if (!_context) {
        platform::log::error(LOG, "the game object has no application context: purchases, ads, game services and "
                                  "notifications are off");
        return;
    }
    _push = std::make_unique<game::notifications::PushNotificationsManager>(*_context);
    _adMediator = std::make_unique<ads::HeyzapAdMediator>(*_context);
    DataAccessor::instance().setAdMediator(_adMediator.get());
    if (game::notifications::NotificationManager::isSupported()) {
        _notifications = std::make_unique<game::notifications::NotificationManager>();
        DataAccessor::instance().setNotificationManager(_notifications.get());
        _notifications->initialize();
    } else {
        platform::log::info(LOG, "this device has no local notifications");
    }
    if (auto* gameServices = _context->getRealization<core::social::GameServiceManager>())
        gameServices->initialize(*_context);
    else
        platform::log::error(LOG, "no game service manager is registered: sign-in and achievements are off");
}

// destroy() may already have run: a second pass finds empty pointers and _started false, and
// changes nothing more.
InterimGame::~InterimGame() { destroy(); }

void InterimGame::start() {
    BaseGame::start();
    // The base class starts on every call, but the services are set up once; a repeated start()
    // ends here.
    if (_started || !_context) return;
    _started = true;
    DataAccessor::instance().initialize(*_context);
    _saveTrigger = std::make_unique<zintaro::app::StorageManager>(*_context);
    StoreManager::instance().initialize(*_context);
    // Stays null when the scene root is not a Sprite, and the director is then made with a null
    // root.
    std::shared_ptr<platform::scene::DisplayObjectContainer> root;
    if (auto* sprite = _sceneRoot.as<platform::scene::Sprite>())
        root = std::static_pointer_cast<platform::scene::DisplayObjectContainer>(sprite->shared_from_this());
    _director = std::make_unique<game::purchase::IAPDirector>(*_context, root, false);
}

void InterimGame::destroy() {
    if (_director) _director->destroy();
    _director.reset();
    _saveTrigger.reset();
    // The store manager is one shared instance, so it is reset only if this object's start()
    // initialised it.
    if (_started) StoreManager::resetInstance();
    _started = false;
    auto& data = DataAccessor::instance();
    // Withdrawn only if the global data still holds this object's pointer, so another owner's
    // mediator is left in place.
    if (data.adMediator() == _adMediator.get()) data.setAdMediator(nullptr);
    if (data.notificationManager() == _notifications.get()) data.setNotificationManager(nullptr);
    _notifications.reset();
    _adMediator.reset();
    _push.reset();
}

}  // namespace app
