/*
 * Builds the purchase chain in order of dependence, from store and game data through the purchase
 * manager to the director, and takes it down from the director back to the store. The bus and its
 * outcome listeners belong to the rig itself, so outcomes keep collecting across restarts.
 */
#include "support/PurchaseRig.h"

#include "game/purchase/StoreManager.h"
#include "game/purchase/PurchaseEvent.h"
#include "zintaro/game/settings/DataAccessor.h"

namespace testsupport {
using game::purchase::IAPDirector;
using platform::data::Value;
using zintaro::game::settings::DataAccessor;

PurchaseRig::PurchaseRig(bool c) : credit(c) {
    for (auto type : {IAPDirector::BUY_ITEM_CONFIRMED, IAPDirector::BUY_ITEM_FAILED, IAPDirector::BUY_ITEM_CANCELED})
        bus.addSceneEventListener(type, _key, [this](platform::events::Event& e) {
            Value shown = e.data();
            // The purchase key is replaced by a fixed mark so that a test can compare the whole
            // line.
            if (shown.has("purchase")) shown["purchase"] = "<key>";
            _outcomes.push_back(e.type() + " " + shown.dump());
        });
}

PurchaseRig::~PurchaseRig() {
    stop();
    DataAccessor::resetInstance();
}

void PurchaseRig::start() {
    DataAccessor::resetInstance();
    store = std::make_unique<core::storage::StorageManagerLocalStore>("zintaroSO", "/", iap.rig.dir().path());
    DataAccessor::instance().initialize(DataAccessor::Services{store.get(), &bus, {}});
    trigger = std::make_unique<zintaro::app::StorageManager>(&bus);
    game::purchase::StoreManager::resetInstance();
    // With `credit` off the store manager is left uninitialized after its reset.
    if (credit) game::purchase::StoreManager::instance().initialize(&bus, nullptr, &analytics);
    iap.seen.clear();
    iap.start();
    iap.rig.settle();
    director = std::make_unique<IAPDirector>(iap.manager.get(), &bus, nullptr, false);
}

// Users go before what they use: the director holds the manager's bare pointer, and the game data
// holds the store's. The null check on the manager allows a stop before any start or a second
// stop, as when the destructor follows an explicit one.
void PurchaseRig::stop() {
    director.reset();
    game::purchase::StoreManager::resetInstance();
    if (iap.manager) iap.manager->destroy();
    iap.manager.reset();
    trigger.reset();
    DataAccessor::resetInstance();
    store.reset();
}

int PurchaseRig::coins() const { return DataAccessor::instance().playerData()->numCurrency(); }

void PurchaseRig::buy(const std::string& productId) {
    game::purchase::PurchaseEvent e(game::purchase::PurchaseEvent::PURCHASE_ITEM_REQUESTED, false,
                                    Value::map({{"id", productId}}));
    bus.dispatchEvent(e);
}

}  // namespace testsupport
