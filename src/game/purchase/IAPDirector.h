#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "core/iap/IIAPInventoryItem.h"
#include "platform/events/Event.h"

namespace core::app {
class IApplicationContext;
}
namespace core::eventbus {
class IQovEventBus;
}
namespace core::iap {
class IIAPManager;
}
namespace platform::scene {
class DisplayObjectContainer;
class TextField;
}  // namespace platform::scene

namespace game::purchase {

// Turns the coins popup's purchase requests into store purchases and the
// store's answers into scene events. A pack the store reports bought, now or
// still owned from before (asked for at creation), is granted once per
// purchase token and consumed only after that grant is saved:
//  1. BUY_ITEM_CONFIRMED {id, purchase: key, recovered} goes out; the store
//     manager credits the coins and keeps the key (the digest of the token)
//     in the player's record;
//  2. the global game data is saved;
//  3. the pack is consumed.
// A pack whose key is already kept is only consumed. So a crash at any point,
// a repeated store answer or a failed consumption never loses a pack nor
// credits one twice, and the popup hears its outcome before the consumption.
class IAPDirector {
public:
    static constexpr std::string_view BUY_ITEM_REQUESTED = "BUY_COINS_FOR_REAL_MONEY_REQUESTED";
    static constexpr std::string_view BUY_ITEM_CONFIRMED = "BUY_COINS_FOR_REAL_MONEY_CONFIRMED";
    static constexpr std::string_view BUY_ITEM_FAILED = "BUY_COINS_FOR_REAL_MONEY_FAILED";
    static constexpr std::string_view BUY_ITEM_CANCELED = "BUY_COINS_FOR_REAL_MONEY_CANCELED";
    static constexpr const char* STORE_ITEM_COINPACK_PREFIX = "zintaro_coinpack_";
    static constexpr const char* STORE_ITEM_COINPACK_01 = "zintaro_coinpack_01";
    static constexpr const char* STORE_ITEM_COINPACK_02 = "zintaro_coinpack_02";
    static constexpr const char* STORE_ITEM_COINPACK_03 = "zintaro_coinpack_03";
    static constexpr const char* STORE_ITEM_COINPACK_04 = "zintaro_coinpack_04";
    // The status text keeps this many of its latest lines.
    static constexpr size_t STATUS_LINES = 100;

    IAPDirector(core::app::IApplicationContext& context, std::shared_ptr<platform::scene::DisplayObjectContainer> sceneRoot,
                bool isDebug);
    IAPDirector(core::iap::IIAPManager* iapManager, core::eventbus::IQovEventBus* eventBus,
                std::shared_ptr<platform::scene::DisplayObjectContainer> sceneRoot, bool isDebug);
    ~IAPDirector();
    IAPDirector(const IAPDirector&) = delete;
    IAPDirector& operator=(const IAPDirector&) = delete;

    void destroy();

    // The director's log, its latest STATUS_LINES lines.
    std::string statusText() const;
    // The pack index (0 to 3) of a product id, or -1.
    static int packIndex(std::string_view productId);
    // The key under which a purchase is granted once: the digest of its token.
    static std::string purchaseKey(const std::string& purchaseToken);

private:
    void setUp(std::shared_ptr<platform::scene::DisplayObjectContainer> sceneRoot);
    void log(const std::string& line);
    void onBuyItemRequest(platform::events::Event& e);
    void onInventoryLoaded(platform::events::Event& e);
    void onInventoryFailed(platform::events::Event& e);
    void onUnitsLoaded(platform::events::Event& e);
    void onUnitsLoadFailed(platform::events::Event& e);
    void onPurchaseCompleted(platform::events::Event& e);
    void onPurchaseFailed(platform::events::Event& e);
    void onPurchaseCancelled(platform::events::Event& e);
    void onConsumingCompleted(platform::events::Event& e);
    void onConsumingFailed(platform::events::Event& e);
    void onVerification(platform::events::Event& e);
    // Grants (once) and then consumes one purchase the store reports.
    void settle(const core::iap::IIAPInventoryItem& item, bool recovered);
    void loadPurchases();
    void loadInventory();

    core::iap::IIAPManager* _iapManager = nullptr;
    core::eventbus::IQovEventBus* _eventBus = nullptr;
    std::shared_ptr<platform::scene::DisplayObjectContainer> _sceneRoot;
    std::shared_ptr<platform::scene::TextField> _txtStatus;
    std::deque<std::string> _lines;
    std::shared_ptr<core::iap::IIAPInventoryItem> _purchasingItem;
    bool _isDebug = false;
};

}  // namespace game::purchase
