/*
 * Connects scene events to the push service: at construction it initialises the service and
 * subscribes, and from then on tag data from the event bus is forwarded to it. configure must run
 * before construction, since the ids are read there. _setUp records whether there is anything to
 * undo, and destroy reverses the set-up.
 */
#include "game/notifications/PushNotificationsManager.h"

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "game/notifications/PushNotificationEvent.h"
#include "platform/log/Log.h"
#include "platform/native/Push.h"
#include "platform/native/Standins.h"
#include "platform/runtime/Settings.h"

namespace game::notifications {
namespace {
using platform::native::Push;
}

// The delegated constructor does the whole set-up before _context is assigned, so set-up code must
// not rely on _context.
PushNotificationsManager::PushNotificationsManager(core::app::IApplicationContext& context)
    : PushNotificationsManager(context.getRealization<core::eventbus::IQovEventBus>()) {
    _context = &context;
}

PushNotificationsManager::PushNotificationsManager(core::eventbus::IQovEventBus* eventBus) : _eventBus(eventBus) {
    platform::native::Standins& hub = platform::native::Standins::current();
    // Support is tested before push() is asked for. On an early return _setUp stays false and
    // destroy has no listeners to remove.
    if (!Push::isSupported(hub) || !hub.push().notificationsAvailable()) return;
    setupOneSignal();
}

PushNotificationsManager::~PushNotificationsManager() { destroy(); }

void PushNotificationsManager::configure(const platform::runtime::Settings& settings) {
    // An empty setting keeps the built-in value. The ids are static, so a change applies to
    // managers created afterwards.
    if (auto v = settings.text(SETTING_ONESIGNAL_APP_ID); !v.empty()) ONESIGNAL_APP_ID = v;
    if (auto v = settings.text(SETTING_GCM_PROJECT_NUMBER); !v.empty()) GCM_PROJECT_NUMBER = v;
}

void PushNotificationsManager::setupOneSignal() {
    Push& push = platform::native::Standins::current().push();
    push.init(ONESIGNAL_APP_ID, GCM_PROJECT_NUMBER, true);
    // The handlers do nothing and belong to no object, so _key identifies them when destroy
    // removes them. Both type lists must stay the same.
    for (auto type : {Push::ALERT_DISMISSED, Push::NOTIFICATION_RECEIVED, Push::RESUMED_FROM_NOTIFICATION,
                      Push::TOKEN_REGISTERED, Push::TOKEN_REGISTRATION_FAILED})
        push.addEventListener(type, _key, [](platform::events::Event&) {});
    // Without a bus the device is still registered, but no tags reach the service.
    if (_eventBus) {
        _eventBus->addSceneEventListener(PushNotificationEvent::ON_PLAYER_COMPLETE_LEVEL, this,
                                         &PushNotificationsManager::onTags);
        _eventBus->addSceneEventListener(PushNotificationEvent::ON_PLAYER_PURCHASE, this, &PushNotificationsManager::onTags);
    }
    _setUp = true;
}

void PushNotificationsManager::onTags(platform::events::Event& e) {
    if (!e.data().isMap()) {
        platform::log::warning("notifications", "push tags that are no object are ignored (" + e.type() + ")");
        return;
    }
    platform::native::Standins::current().push().sendTags(e.data());
}

// May be called more than once: the destructor calls it again after an explicit call, and by then
// _setUp is false and the pointers are null.
void PushNotificationsManager::destroy() {
    if (_setUp) {
        Push& push = platform::native::Standins::current().push();
        for (auto type : {Push::ALERT_DISMISSED, Push::NOTIFICATION_RECEIVED, Push::RESUMED_FROM_NOTIFICATION,
                          Push::TOKEN_REGISTERED, Push::TOKEN_REGISTRATION_FAILED})
            push.removeEventListener(type, _key);
        if (_eventBus) {
            _eventBus->removeSceneEventListener(PushNotificationEvent::ON_PLAYER_COMPLETE_LEVEL, this,
                                                &PushNotificationsManager::onTags);
            _eventBus->removeSceneEventListener(PushNotificationEvent::ON_PLAYER_PURCHASE, this,
                                                &PushNotificationsManager::onTags);
        }
        _setUp = false;
    }
    _context = nullptr;
    _eventBus = nullptr;
}

}  // namespace game::notifications
