/*
 * Connects save requests on the event bus to the global game data for as long as the object lives:
 * the constructor subscribes, destroy unsubscribes.
 */
#include "zintaro/app/StorageManager.h"

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/events/GameEvent.h"

namespace zintaro::app {
namespace {
using zintaro::gameplay::board::events::GameEvent;
}

// Delegates to the bus constructor, which does the subscribing; a null bus gives an object that
// never saves.
StorageManager::StorageManager(core::app::IApplicationContext& context)
    : StorageManager(context.getRealization<core::eventbus::IQovEventBus>()) {
    _context = &context;
}

StorageManager::StorageManager(core::eventbus::IQovEventBus* eventBus) : _eventBus(eventBus) {
    if (_eventBus) _eventBus->addSceneEventListener(GameEvent::REQUEST_SAVE_DATA, this, &StorageManager::onRequestSaveData);
}

StorageManager::~StorageManager() { destroy(); }

void StorageManager::destroy() {
    if (_eventBus)
        _eventBus->removeSceneEventListener(GameEvent::REQUEST_SAVE_DATA, this, &StorageManager::onRequestSaveData);
    // Clearing the pointer makes a second call harmless, as when the destructor follows an
    // explicit destroy.
    _eventBus = nullptr;
}

void StorageManager::onRequestSaveData(platform::events::Event&) { game::settings::DataAccessor::instance().save(); }

}  // namespace zintaro::app
