#pragma once
// The save trigger: every "REQUEST_SAVE_DATA" on the bus writes the whole
// global game data at once, inside the dispatch that asked for it.
#include "platform/events/Event.h"

namespace core::app {
class IApplicationContext;
}
namespace core::eventbus {
class IQovEventBus;
}

namespace zintaro::app {

class StorageManager {
public:
    explicit StorageManager(core::app::IApplicationContext& context);
    explicit StorageManager(core::eventbus::IQovEventBus* eventBus);
    ~StorageManager();
    StorageManager(const StorageManager&) = delete;
    StorageManager& operator=(const StorageManager&) = delete;

    void destroy();

private:
    void onRequestSaveData(platform::events::Event& event);

    core::app::IApplicationContext* _context = nullptr;
    core::eventbus::IQovEventBus* _eventBus = nullptr;
};

}  // namespace zintaro::app
