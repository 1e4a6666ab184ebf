#pragma once
#include <memory>

#include "tavrin/analytics/sdk/Settings.h"
#include "tavrin/analytics/sdk/api/IEnvironment.h"
#include "tavrin/analytics/sdk/impl/queue/PersistentQueueProxy.h"

namespace tavrin::analytics::sdk::impl::queue {

// While the SDK is offline and the queue holds the settings' offline count of
// messages or more, new messages are dropped. The drops of one offline spell
// are logged once, with their count, when the spell is over (or at
// reportDrops()).
class LimitedQueue : public PersistentQueueProxy {
public:
    LimitedQueue(std::shared_ptr<api::IPersistentQueue> queue, std::shared_ptr<api::IEnvironment> environment,
                 const Settings& settings);

    void enqueue(const EventMessagePtr& message) override;
    // Logs the drops not yet reported.
    void reportDrops();
    int droppedThisSpell() const { return _dropped; }

private:
    std::shared_ptr<api::IEnvironment> _environment;
    int _offlineMessagesCount;
    int _dropped = 0;
};

}  // namespace tavrin::analytics::sdk::impl::queue
