/*
 * Drives coin pack purchases between the game's event bus and the store service. A buy request
 * goes to the service, whose answers come back as events; completed purchases and those found in
 * the inventory both end in settle. There a pack is granted through a scene event, saved, and only
 * then consumed, so an interruption leaves it with the store to be picked up at a later start. The
 * player's record of granted keys prevents a second credit. Progress is also written to a status
 * text and to play events.
 */
#include "game/purchase/IAPDirector.h"

#include <array>

#include "core/app/IApplicationContext.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/iap/IIAPManager.h"
#include "core/iap/events/IAPEvent.h"
#include "core/iap/verification/TransactionVerificationResult.h"
#include "game/purchase/PurchaseEvent.h"
#include "platform/crypto/Sha256.h"
#include "platform/log/Log.h"
#include "platform/runtime/PlayEvents.h"
#include "platform/scene/DisplayObjectContainer.h"
#include "platform/scene/TextField.h"
#include "zintaro/game/settings/DataAccessor.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

namespace game::purchase {
namespace {
using core::iap::IIAPInventoryItem;
using core::iap::events::IAPEvent;
using platform::data::Dict;
using platform::data::Value;
using zintaro::game::settings::DataAccessor;
using GP = zintaro::gameplay::board::utils::GameProperties;
constexpr const char* LOG = "iap";

// The order matters: a pack's position here is the index into HARD_CURRENCY_PURCHASE_VALUES in
// settle.
constexpr std::array<const char*, 4> PACKS = {IAPDirector::STORE_ITEM_COINPACK_01, IAPDirector::STORE_ITEM_COINPACK_02,
                                              IAPDirector::STORE_ITEM_COINPACK_03, IAPDirector::STORE_ITEM_COINPACK_04};

// The play-automation record of a purchase step.
void emit(std::string_view type, const Dict& fields) { platform::runtime::PlayEvents::emit(type, fields); }

std::string text(const core::iap::Text& t) { return t ? *t : std::string("null"); }

// An item as the log shows it: never its token or signature.
std::string shown(const IIAPInventoryItem& item) {
    return Value::map({{"id", item.id() ? Value(*item.id()) : Value()}, {"quantity", item.quantity()}}).dump();
}

// Entries that are no inventory items are left out, so the result can be shorter than the list or
// empty.
std::vector<std::shared_ptr<IIAPInventoryItem>> itemsOf(const Value& data) {
    std::vector<std::shared_ptr<IIAPInventoryItem>> out;
    for (const auto& v : data.asList()) {
        const auto* ref = v.objectRef();
        if (auto* item = v.as<IIAPInventoryItem>()) {
            std::shared_ptr<void> owner = ref ? ref->owner : nullptr;
            // The aliasing constructor points at the item but shares the owner's count, so the
            // object stays alive as long as the result does. Without an owner the pointer keeps
            // nothing alive.
            out.push_back(std::shared_ptr<IIAPInventoryItem>(owner, item));
        }
    }
    return out;
}
}  // namespace

// The first pack gives 0 and the fourth gives 3; -1 means the product is no coin pack.
int IAPDirector::packIndex(std::string_view productId) {
    for (size_t i = 0; i < PACKS.size(); ++i)
        if (productId == PACKS[i]) return int(i);
    return -1;
}

// The same token gives the same key, which is how a purchase reported twice is recognised. The
// player's record and the confirmation event carry this hash in place of the token.
std::string IAPDirector::purchaseKey(const std::string& purchaseToken) { return platform::crypto::Sha256::hex(purchaseToken); }

IAPDirector::IAPDirector(core::app::IApplicationContext& context,
                         std::shared_ptr<platform::scene::DisplayObjectContainer> sceneRoot, bool isDebug)
    : _iapManager(context.getRealization<core::iap::IIAPManager>()),
      _eventBus(context.getRealization<core::eventbus::IQovEventBus>()),
      _isDebug(isDebug) {
    setUp(std::move(sceneRoot));
}

IAPDirector::IAPDirector(core::iap::IIAPManager* iapManager, core::eventbus::IQovEventBus* eventBus,
                         std::shared_ptr<platform::scene::DisplayObjectContainer> sceneRoot, bool isDebug)
    : _iapManager(iapManager), _eventBus(eventBus), _isDebug(isDebug) {
    setUp(std::move(sceneRoot));
}

IAPDirector::~IAPDirector() { destroy(); }

void IAPDirector::setUp(std::shared_ptr<platform::scene::DisplayObjectContainer> sceneRoot) {
    // A missing service does not stop the set-up: buy requests are still heard, and
    // onBuyItemRequest answers them with a failure.
    if (_iapManager) {
        _iapManager->addEventListener(IAPEvent::EVENT_IAP_INVENTORY_LOADED, this, &IAPDirector::onInventoryLoaded);
        _iapManager->addEventListener(IAPEvent::EVENT_IAP_INVENTORY_FAILED, this, &IAPDirector::onInventoryFailed);
        _iapManager->addEventListener(IAPEvent::EVENT_IAP_PU_LOADED, this, &IAPDirector::onUnitsLoaded);
        _iapManager->addEventListener(IAPEvent::EVENT_IAP_PU_LOAD_FAILED, this, &IAPDirector::onUnitsLoadFailed);
        _iapManager->addEventListener(IAPEvent::EVENT_IAP_PURCHASE_COMPLETED, this, &IAPDirector::onPurchaseCompleted);
        _iapManager->addEventListener(IAPEvent::EVENT_IAP_PURCHASE_FAILED, this, &IAPDirector::onPurchaseFailed);
        _iapManager->addEventListener(IAPEvent::EVENT_IAP_CONSUMING_COMPLETED, this, &IAPDirector::onConsumingCompleted);
        _iapManager->addEventListener(IAPEvent::EVENT_IAP_CONSUMING_FAILED, this, &IAPDirector::onConsumingFailed);
        // The three verification results share one handler, which tells them apart by event type.
        _iapManager->addEventListener(IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_SUCCESS, this, &IAPDirector::onVerification);
        _iapManager->addEventListener(IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_UNSUCCESS, this, &IAPDirector::onVerification);
        _iapManager->addEventListener(IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_FAILED, this, &IAPDirector::onVerification);
        _iapManager->addEventListener(IAPEvent::EVENT_IAP_PURCHASE_USER_CANCELLED, this, &IAPDirector::onPurchaseCancelled);
    } else {
        platform::log::error(LOG, "there is no purchase service: coin packs cannot be bought");
    }
    if (_eventBus)
        _eventBus->addEventListener(PurchaseEvent::PURCHASE_ITEM_REQUESTED, this, &IAPDirector::onBuyItemRequest);
    _lines.push_back("Ready");
    _txtStatus = std::make_shared<platform::scene::TextField>(800, 1400, "Ready");
    _txtStatus->setFontSize(40);
    // The text can lie over the whole scene in a debug run, so it must not take touches meant for
    // what is below.
    _txtStatus->setTouchable(false);
    _sceneRoot = std::move(sceneRoot);
    // Outside debug the text field still exists and is kept up to date, but is not shown.
    if (_isDebug && _sceneRoot) _sceneRoot->addChild(_txtStatus);
    // Comes after the listeners are added, so the answer cannot be missed. The inventory brings
    // back purchases that an earlier run did not finish.
    if (_iapManager) _iapManager->requestInventory();
}

// Can run twice, as the destructor calls it too: each pointer is tested before use and cleared
// afterwards. The text leaves the scene before the reference to the scene root is dropped.
void IAPDirector::destroy() {
    if (_isDebug && _sceneRoot && _txtStatus) _sceneRoot->removeChild(_txtStatus.get());
    _sceneRoot.reset();
    if (_eventBus) _eventBus->removeEventListener(PurchaseEvent::PURCHASE_ITEM_REQUESTED, this, &IAPDirector::onBuyItemRequest);
    _eventBus = nullptr;
    if (_iapManager) _iapManager->removeListenersOf(this);
    _iapManager = nullptr;
}

std::string IAPDirector::statusText() const {
    std::string out;
    for (const auto& l : _lines) out += (out.empty() ? "" : "\n") + l;
    return out;
}

void IAPDirector::log(const std::string& line) {
    platform::log::debug(LOG, line);
    // A line may hold line breaks of its own: each counts.
    size_t start = 0;
    // "a\nb" adds two entries, and an empty line adds one empty entry. The oldest entries are then
    // dropped until at most STATUS_LINES remain.
    while (true) {
        const size_t nl = line.find('\n', start);
        _lines.push_back(line.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    while (_lines.size() > STATUS_LINES) _lines.pop_front();
    if (_txtStatus) _txtStatus->setText(statusText());
}

void IAPDirector::onBuyItemRequest(platform::events::Event& e) {
    const Value& id = e.data()["id"];
    log("On onBuyItemRequest " + e.data().dump());
    emit("purchase.requested", {{"product", id}});
    if (!_iapManager) {
        // Answers at once, so whoever asked is not left waiting; the null id tells that no product
        // was tried.
        if (_eventBus) _eventBus->dispatchSceneEventWith(BUY_ITEM_FAILED, Value::map({{"id", Value()}}));
        return;
    }
    // The outcome is not returned here but arrives later as a completed, failed or cancelled
    // event.
    _iapManager->purchaseIAPUnit(id.asString());
}

void IAPDirector::onInventoryLoaded(platform::events::Event& e) {
    std::string ids;
    const auto items = itemsOf(e.data());
    for (const auto& item : items) ids += text(item->id()) + " ";
    // These are purchases the store still holds, so they are settled as recovered: granted if that
    // never happened, otherwise just consumed.
    for (const auto& item : items) settle(*item, true);
    log("On Inventory Loaded " + ids);
}

void IAPDirector::onInventoryFailed(platform::events::Event& e) {
    const std::string error = e.data().asString();
    log("On Inventory Failed" + error);
    // The "id" field carries the error text here, not a product id.
    if (_eventBus) _eventBus->dispatchSceneEventWith(BUY_ITEM_FAILED, Value::map({{"id", error}}));
}

void IAPDirector::onUnitsLoaded(platform::events::Event& e) {
    std::string ids;
    for (const auto& v : e.data().asList())
        if (auto* unit = v.as<core::iap::IIAPUnit>()) ids += text(unit->id()) + " ";
    log("On Purchase Units Loaded " + ids);
}

void IAPDirector::onUnitsLoadFailed(platform::events::Event& e) {
    log("On Purchase Units Loading Failed :: " + e.data().asString());
}

void IAPDirector::onPurchaseCompleted(platform::events::Event& e) {
    const auto items = itemsOf(e.data());
    std::string shownItems;
    for (const auto& item : items) shownItems += (shownItems.empty() ? "" : ",") + shown(*item);
    log("On Purchase completed {\"type\":\"" + e.type() + "\",\"data\":[" + shownItems + "]}");
    // The report is logged even when it holds no usable item; front() below needs at least one.
    if (items.empty()) return;
    // Keeps the first item for the log line that follows; settling works on the list itself.
    _purchasingItem = items.front();
    log("Try to verify purchase" + text(_purchasingItem->id()) + "," + text(_purchasingItem->title()) + "," +
        std::to_string(_purchasingItem->quantity()) + "," + text(_purchasingItem->description()));
    // Every purchase the store reports is settled, not only the first.
    for (const auto& item : items) settle(*item, false);
}

// Takes one purchase from report to consumption. The order is fixed: token, player data, earlier
// grant, known pack, credit, save, consume. Each early return except the one for an earlier grant
// leaves the pack unconsumed, so the store can report it again. Consuming has to come last,
// because a consumed pack can no longer be recovered from the store.
void IAPDirector::settle(const IIAPInventoryItem& item, bool recovered) {
    // A missing id becomes an empty text, which matches no pack below.
    const std::string id = item.id().value_or("");
    const std::string token = item.data()["purchaseToken"].asString();
    // Tells that the store reported the purchase, not that coins were given; "purchase.granted"
    // marks that.
    emit("purchase.completed", {{"product", id}, {"recovered", recovered}});
    // Without a token there is no key, and a repeated report could not be told from a new
    // purchase.
    if (token.empty()) {
        log("A purchase of " + id + " has no purchase token: it is left with the store");
        return;
    }
    DataAccessor& data = DataAccessor::instance();
    auto* player = data.playerData();
    if (!player) {
        platform::log::error(LOG, "the game data is not loaded: the purchase of " + id + " is left with the store");
        return;
    }
    const std::string key = purchaseKey(token);
    // Happens when an earlier run saved the coins but did not get the pack consumed. Only the
    // missing step is made up, so the coins are not added twice.
    if (player->hasGrantedPurchase(key)) {
        log("The purchase of " + id + " was granted before: it is only consumed");
        _iapManager->consumeIAPUnit(id);
        return;
    }
    const int index = packIndex(id);
    if (index < 0) {
        // Perhaps sold by another version of the game: kept by the store for it.
        log("The purchase of " + id + " is no coin pack of this game: it is left with the store");
        // Only a fresh purchase has a buyer waiting for an answer; a recovered one is passed over
        // with just the log line.
        if (!recovered && _eventBus) _eventBus->dispatchSceneEventWith(BUY_ITEM_FAILED, Value::map({{"id", id}}));
        return;
    }
    // The coins are not added here: a listener has to credit them and record the key before the
    // dispatch returns, since the next check looks for that key.
    if (_eventBus)
        _eventBus->dispatchSceneEventWith(BUY_ITEM_CONFIRMED,
                                          Value::map({{"id", id}, {"purchase", key}, {"recovered", recovered}}));
    // Also catches a missing bus or a bus without a crediting listener; consuming then would take
    // the pack without giving coins.
    if (!player->hasGrantedPurchase(key)) {
        platform::log::error(LOG, "nothing credited the purchase of " + id + ": it is left with the store");
        return;
    }
    // Saved before consuming: were it the other way round, a stop in between could lose both the
    // coins and the pack.
    if (!data.save()) {
        platform::log::error(LOG, "the coins of " + id +
                                      " could not be saved: the pack stays with the store and is granted again "
                                      "at the next start if this run's progress is lost");
        return;
    }
    // The index is at least 0 here, so the cast to size_t is sound. The balance is read after the
    // credit and includes the new coins.
    emit("purchase.granted", {{"product", id},
                              {"coins", GP::HARD_CURRENCY_PURCHASE_VALUES[size_t(index)]},
                              {"balance", player->numCurrency()},
                              {"recovered", recovered}});
    _iapManager->consumeIAPUnit(id);
}

void IAPDirector::onPurchaseFailed(platform::events::Event& e) {
    // The event's data is the product id, or null when purchases are unavailable; the reason below
    // is chosen by that.
    const Value value = e.data();
    log("On Purchase Failed " + (value.isString() ? value.str() : std::string("null")));
    emit("purchase.failed", {{"product", value}, {"reason", value.isNull() ? "purchases are unavailable" : "the store refused it"}});
    if (_eventBus) _eventBus->dispatchSceneEventWith(BUY_ITEM_FAILED, Value::map({{"id", value}}));
}

// Passes the cancelled product on to the scene, without a log line or a play event.
void IAPDirector::onPurchaseCancelled(platform::events::Event& e) {
    if (_eventBus) _eventBus->dispatchSceneEventWith(BUY_ITEM_CANCELED, Value::map({{"id", e.data()}}));
}

void IAPDirector::onConsumingCompleted(platform::events::Event& e) {
    const std::string id = e.data().asString();
    log("On handleConsumingCompleted" + id);
    emit("purchase.consumed", {{"product", id}});
}

void IAPDirector::onConsumingFailed(platform::events::Event& e) {
    // The pack stays with the store; its grant is kept, so the next start only consumes it.
    log("On handleConsumingFailed" + e.data().asString());
}

void IAPDirector::onVerification(platform::events::Event& e) {
    auto* result = e.data().as<core::iap::verification::TransactionVerificationResult>();
    // The handler is registered for three types, so what is neither success nor unsuccess is the
    // failed one.
    const std::string outcome = e.type() == IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_SUCCESS     ? "success"
                                : e.type() == IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_UNSUCCESS ? "unsuccess"
                                                                                                   : "failed";
    // Each link may be missing; the product is then null, and the result is still logged and
    // recorded.
    const Value product = result && result->transactionInfo && result->transactionInfo->iapId
                              ? Value(*result->transactionInfo->iapId)
                              : Value();
    log("event e=" + Value::map({{"type", e.type()},
                                 {"product", product},
                                 {"isVerificationSuccess", result && result->isVerificationSuccess},
                                 {"isInventoryUpdated", result && result->isInventoryUpdated}})
                         .dump());
    emit("purchase.verification", {{"product", product}, {"outcome", outcome}});
}

void IAPDirector::loadPurchases() {
    log("Try to request purchases");
    const std::vector<std::string> ids(PACKS.begin(), PACKS.end());
    // The service gets a pointer to a local list, which is valid only during this call.
    if (_iapManager) _iapManager->requestIAPUnits(&ids);
}

// The answer runs through onInventoryLoaded, so asking again also settles the purchases the store
// still holds. After destroy only the log line remains.
void IAPDirector::loadInventory() {
    log("Try to request inventory");
    if (_iapManager) _iapManager->requestInventory();
}

}  // namespace game::purchase
