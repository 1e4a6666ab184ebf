#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/eventbus/EventBusProxy.h"
#include "core/storage/StorageManagerLocalStore.h"
#include "game/purchase/IAPDirector.h"
#include "support/IapRig.h"
#include "support/RecordingAnalyticManager.h"
#include "zintaro/app/StorageManager.h"

namespace testsupport {

// The purchase road on a data folder: the global game data on a real store
// file, the bus with the save trigger, the purchase manager over the billing
// stand-in and the coin purchase director. The store manager credits
// confirmed packs (with their purchase key) unless `credit` is off.
// restart() starts everything again over the same folder, as after a crash.
class PurchaseRig {
public:
    explicit PurchaseRig(bool credit = true);
    ~PurchaseRig();

    // Game data, purchase manager (its service answered) and director.
    void start();
    void stop();
    void restart() {
        stop();
        iap.rig.restart();
        start();
    }
    int coins() const;
    // Requests a pack as the coins popup does.
    void buy(const std::string& productId);
    // The scene events the director sent: "TYPE {data}".
    const std::vector<std::string>& outcomes() const { return _outcomes; }
    void clearOutcomes() { _outcomes.clear(); }

    IapRig iap{true};
    core::eventbus::EventBusProxy bus{static_cast<core::poolmanager::IPoolManager*>(nullptr), nullptr};
    std::unique_ptr<core::storage::StorageManagerLocalStore> store;
    std::unique_ptr<zintaro::app::StorageManager> trigger;
    std::unique_ptr<game::purchase::IAPDirector> director;
    RecordingAnalyticManager analytics;
    bool credit;

private:
    std::vector<std::string> _outcomes;
    platform::events::ListenerKey _key = platform::events::ListenerKey::newToken();
};

}  // namespace testsupport
