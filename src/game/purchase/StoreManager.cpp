/*
 * Handles the coin shop's four scene events through one table of types and handlers, which
 * initialize() walks to register and release() walks to unregister. Both pack outcomes run through
 * packOutcome(), which credits the player first and reports to analytics second. A click on the
 * coins display and an extra-moves attempt that cannot be paid for both end in openCoinsPopup().
 * The bus, panel manager and analytics manager are borrowed raw pointers, so they have to stay
 * alive while the handlers can still be called.
 */
#include "game/purchase/StoreManager.h"

#include "core/analytic/IAnalyticManager.h"
#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "game/purchase/IAPDirector.h"
#include "platform/log/Log.h"
#include "tavrin/analytics/sdk/impl/model/ItemInfo.h"
#include "tavrin/analytics/sdk/impl/model/PriceInfo.h"
#include "tavrin/analytics/sdk/impl/model/TransactionInfo.h"
#include "tavrin/analytics/sdk/impl/model/TransactionResult.h"
#include "zintaro/analytics/AnalyticsTags.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/game/settings/PanelNames.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

namespace game::purchase {
namespace {
using platform::data::Value;
using zintaro::game::settings::DataAccessor;
using zintaro::gameplay::board::events::GameEvent;
using GP = zintaro::gameplay::board::utils::GameProperties;
namespace model = tavrin::analytics::sdk::impl::model;

// A function-local static is built on first use, so the slot exists whichever of instance() and
// resetInstance() is called first.
std::unique_ptr<StoreManager>& slot() {
    static std::unique_ptr<StoreManager> instance;
    return instance;
}

using Handler = void (StoreManager::*)(platform::events::Event&);
struct Subscription {
    std::string_view type;
    Handler handler;
};
// Add and remove have to be given the same type and handler, so both loops read this table and a
// new event needs only a new row. BUY_ITEM_CANCELED has no row: a cancelled purchase is neither
// credited nor reported here.
const Subscription SUBSCRIPTIONS[] = {
    {IAPDirector::BUY_ITEM_FAILED, &StoreManager::onBuyItemFailed},
    {IAPDirector::BUY_ITEM_CONFIRMED, &StoreManager::onBuyItemConfirmed},
    {GameEvent::COINS_DISPLAY_CLICKED, &StoreManager::onCoinsDisplayClicked},
    {GameEvent::BUY_EXTRA_MOVES_ATTEMPT, &StoreManager::onBuyExtraMovesAttempt},
};
}  // namespace

StoreManager& StoreManager::instance() {
    auto& s = slot();
    // The constructor is private, so std::make_unique could not call it; new works because this is
    // a member.
    if (!s) s.reset(new StoreManager());
    return *s;
}

void StoreManager::resetInstance() {
    // The listeners go first because the destructor does not remove them, and the bus would be
    // left with handlers bound to a deleted object. References obtained from instance() earlier
    // dangle after this call.
    if (slot()) slot()->release();
    slot().reset();
}

// The instance outlives the bus at the end of the process: it lets go of its
// listeners only through resetInstance().
StoreManager::~StoreManager() = default;

void StoreManager::release() {
    if (_eventBus)
        for (const auto& sub : SUBSCRIPTIONS) _eventBus->removeSceneEventListener(sub.type, this, sub.handler);
    // The null marks that nothing is registered, so a second release() does nothing.
    _eventBus = nullptr;
}

void StoreManager::initialize(core::app::IApplicationContext& context) {
    initialize(context.getRealization<core::eventbus::IQovEventBus>(),
               context.getRealization<core::panels::panelManager::IPanelManager>(),
               context.getRealization<core::analytic::IAnalyticManager>());
}

void StoreManager::initialize(core::eventbus::IQovEventBus* eventBus, core::panels::panelManager::IPanelManager* panelManager,
                              core::analytic::IAnalyticManager* analyticManager) {
    // Runs before _eventBus is overwritten, while the old bus can still be reached. Without it, a
    // repeated initialize() would leave the handlers on the previous bus.
    release();
    _eventBus = eventBus;
    _panelManager = panelManager;
    _analyticManager = analyticManager;
    if (!_eventBus) {
        platform::log::error("store", "the store manager has no event bus: bought packs cannot be credited");
        return;
    }
    for (const auto& sub : SUBSCRIPTIONS) _eventBus->addSceneEventListener(sub.type, this, sub.handler);
}

// Linear search in which the first match wins. The result points into _storeItems, which
// storeItems() hands out for editing, so adding or removing items can invalidate it.
const core::saldor::entities::InventoryPackEntity* StoreManager::getItemByKey(const std::string& key) const {
    for (const auto& item : _storeItems)
        if (item.key == key) return &item;
    return nullptr;
}

void StoreManager::onBuyItemFailed(platform::events::Event& e) { packOutcome(e.data(), false); }

void StoreManager::onBuyItemConfirmed(platform::events::Event& e) { packOutcome(e.data(), true); }

void StoreManager::packOutcome(const Value& data, bool success) {
    const Value& idValue = data["id"];
    // The type is tested before str() is called, so data without a text id becomes -1 and is
    // dropped just below, with neither credit nor report.
    const int index = idValue.isString() ? IAPDirector::packIndex(idValue.str()) : -1;
    if (index < 0) return;
    const std::string id = idValue.str();
    // Both tables are indexed by pack, so each needs an entry for every index packIndex() can
    // return, 0 to 3. An index of 2 takes the third entry of each.
    const int coins = GP::HARD_CURRENCY_PURCHASE_VALUES[size_t(index)];
    const double price = GP::HARD_CURRENCY_PURCHASE_PRICES[size_t(index)];
    if (success) {
        auto* player = DataAccessor::instance().playerData();
        if (!player) {
            platform::log::error("store", "no player data: the coins of " + id + " cannot be credited");
            return;
        }
        // A purchase already credited (its key is kept) is neither credited nor reported again.
        if (!player->onPlayerEarnCurrencyFromPurchase(coins, data["purchase"].asString(""))) return;
    }
    // Tested only after the credit, so a run without analytics still gives the player the coins.
    if (!_analyticManager) return;
    // Every failure is reported as technical; a reason carried in the event's data is not read.
    const model::TransactionResult& result = success ? model::TransactionResult::Success() : model::TransactionResult::FailTechnical();
    _analyticManager->purchase(std::make_shared<model::TransactionInfo>(id, "Qovarra", &result),
                               std::make_shared<model::ItemInfo>(id, "coins", "coins", coins),
                               std::make_shared<model::PriceInfo>(price, double(coins)));
}

void StoreManager::openCoinsPopup() {
    if (_panelManager)
        _panelManager->open(zintaro::game::settings::PanelNames::GET_COINS_POPUP);
    else
        platform::log::error("store", "no panel manager: the coins popup cannot be opened");
}

void StoreManager::onCoinsDisplayClicked(platform::events::Event&) { openCoinsPopup(); }

void StoreManager::onBuyExtraMovesAttempt(platform::events::Event&) {
    DataAccessor& data = DataAccessor::instance();
    auto* player = data.playerData();
    // Missing player data is treated like too few coins: the popup opens and the failure event
    // goes out.
    if (!player || !player->hasEnoughCurrencyToBuyMoreMoves()) {
        openCoinsPopup();
        if (_eventBus) _eventBus->dispatchSceneEventWith(GameEvent::EXTRA_MOVES_BUY_FAILED);
    } else {
        player->onBuyExtraMoves();
    }
    if (!_analyticManager) return;
    // The view is sent with the count before the increment: at 7, the event carries 7 and 8 is
    // stored. Without analytics the early return leaves the count unchanged.
    const int step = data.numPageViews();
    data.setNumPageViews(step + 1);
    _analyticManager->pageView(zintaro::analytics::AnalyticsTags::PAGE_BUY_EXTRA_MOVES, std::nullopt, step,
                               Value::map({{"Page", zintaro::analytics::AnalyticsTags::PAGE_BUY_EXTRA_MOVES},
                                           {"Level", data.currentLevel()}}));
}

}  // namespace game::purchase
