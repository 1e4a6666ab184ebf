#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/saldor/entities/InventoryPackEntity.h"
#include "platform/events/Event.h"

namespace core::analytic {
class IAnalyticManager;
}
namespace core::app {
class IApplicationContext;
}
namespace core::eventbus {
class IQovEventBus;
}
namespace core::panels::panelManager {
class IPanelManager;
}

namespace game::purchase {

// The coin shop's logic, one for the run. A confirmed pack is credited to the
// player (once per purchase key) and reported to analytics, a failed one only
// reported; a coins display's buy button opens the coins popup; an
// extra-moves attempt buys five moves for 99 coins or opens the popup.
class StoreManager {
public:
    static StoreManager& instance();
    // Removes the instance's listeners and drops it; the next instance() makes a fresh one.
    static void resetInstance();

    void initialize(core::app::IApplicationContext& context);
    void initialize(core::eventbus::IQovEventBus* eventBus, core::panels::panelManager::IPanelManager* panelManager,
                    core::analytic::IAnalyticManager* analyticManager);

    std::vector<core::saldor::entities::InventoryPackEntity>& storeItems() { return _storeItems; }
    const core::saldor::entities::InventoryPackEntity* getItemByKey(const std::string& key) const;

    // The handlers of the four scene events (public for their registration table).
    void onBuyItemFailed(platform::events::Event& e);
    void onBuyItemConfirmed(platform::events::Event& e);
    void onCoinsDisplayClicked(platform::events::Event& e);
    void onBuyExtraMovesAttempt(platform::events::Event& e);

    ~StoreManager();

private:
    StoreManager() = default;
    void packOutcome(const platform::data::Value& data, bool success);
    void openCoinsPopup();
    void release();

    core::eventbus::IQovEventBus* _eventBus = nullptr;
    core::panels::panelManager::IPanelManager* _panelManager = nullptr;
    core::analytic::IAnalyticManager* _analyticManager = nullptr;
    std::vector<core::saldor::entities::InventoryPackEntity> _storeItems;
};

}  // namespace game::purchase
