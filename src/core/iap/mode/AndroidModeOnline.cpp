/*
 * Runs purchases through the billing extension and turns its answers into events on the manager.
 * init prepares the record verifier, subscribes, arms a time-out and starts the service; the first
 * answer settles availability and raises the ready event. Later requests go out to the extension
 * and come back through the handlers, where purchase and inventory records must pass the record
 * check before they reach an event. Completed purchases may then be sent for verification, each
 * request being held in _requests until its outcome is passed on.
 */
#include "core/iap/mode/AndroidModeOnline.h"

#include <algorithm>

#include "core/iap/DefaultIAPInventoryItem.h"
#include "core/iap/IAPConstants.h"
#include "core/iap/events/IAPEvent.h"
#include "core/iap/mode/PurchaseRecordCheck.h"
#include "core/iap/verification/VerificationRequest.h"
#include "core/networking/ServiceParams.h"
#include "platform/crypto/RsaSha1Verifier.h"
#include "platform/log/Log.h"
#include "platform/native/Billing.h"
#include "platform/native/Standins.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlPolicy.h"
#include "platform/runtime/PlayEvents.h"

namespace core::iap::mode {
namespace {
using events::IAPEvent;
using platform::data::List;
using platform::data::Value;
using platform::native::Billing;
constexpr const char* LOG = "iap";
}  // namespace

bool AndroidModeOnline::isAllowedVerificationUrl(const std::string& url) {
    return platform::net::UrlPolicy::keepsPrivate(url, "the verification URL");
}

AndroidModeOnline::AndroidModeOnline(std::string appKey, std::string appPackage, IIAPManager* dispatcher,
                                     std::shared_ptr<networking::ServiceParams> serviceParams)
    : BaseModeAndroid(IAPConstants::MODE_ONLINE_PROCESSING, dispatcher),
      _appKey(std::move(appKey)),
      _appPackage(std::move(appPackage)),
      _serviceParams(std::move(serviceParams)) {
    // The URL is read once, here. A missing, empty or disallowed one leaves _verificationUrl
    // unset: completed purchases are then not posted, and verifyPurchase answers at once with the
    // failed event.
    if (_serviceParams) {
        auto url = _serviceParams->getData(networking::ServiceParams::VERIFICATION_SERVICE);
        if (url && !url->empty()) {
            if (isAllowedVerificationUrl(*url))
                _verificationUrl = *url;
            else
                platform::log::warning(LOG, "purchase verification is off: its URL must be https, or http to this machine");
        }
    }
    _hub = &platform::native::Standins::current();
    // A null _billing tells the rest of the class that the extension is missing. The pointer is
    // borrowed from the hub, not owned.
    if (Billing::isSupported(*_hub)) _billing = &_hub->billing();
}

AndroidModeOnline::~AndroidModeOnline() {
    // _alive goes first, so a callback still queued on the loop finds its weak pointer expired and
    // leaves this object alone. The requests are dropped in this body while _http, the client they
    // were given, still exists.
    _alive.reset();
    unsubscribe();
    if (_serviceTimer && _hub) _hub->loop().clearTimer(_serviceTimer);
    _requests.clear();
}

int32_t AndroidModeOnline::getModeId() { return IAPConstants::MODE_ONLINE_PROCESSING; }

// Events raised here carry the online mode's id, also when the test mode raises them. Without a
// dispatcher they are dropped. The event lives on the stack, so listeners must not keep its
// address.
void AndroidModeOnline::raise(std::string_view type, Value data) {
    if (!_dispatcher) return;
    IAPEvent e(type, IAPConstants::MODE_ONLINE_PROCESSING, std::move(data));
    _dispatcher->dispatchEvent(e);
}

void AndroidModeOnline::subscribe() {
    if (!_billing || _subscribed) return;
    _subscribed = true;
    // The two service listeners are registered under _key and the others under this, so
    // serviceAnswered can remove that pair while the purchase handlers stay subscribed.
    _billing->addEventListener(Billing::SERVICE_READY, _key, [this](auto&) { serviceAnswered(true, nullptr); });
    _billing->addEventListener(Billing::SERVICE_NOT_SUPPORTED, _key, [this](auto&) {
        serviceAnswered(false, "the billing service is not supported on this device");
    });
    _billing->addEventListener(Billing::PURCHASE_SUCCEEDED, this, &AndroidModeOnline::onPurchaseSucceeded);
    _billing->addEventListener(Billing::PURCHASE_FAILED, this, &AndroidModeOnline::onPurchaseFailed);
    _billing->addEventListener(Billing::ITEM_DETAILS_LOADED, this, &AndroidModeOnline::onDetailsLoaded);
    _billing->addEventListener(Billing::ITEM_DETAILS_FAILED, this, &AndroidModeOnline::onDetailsFailed);
    _billing->addEventListener(Billing::INVENTORY_LOADED, this, &AndroidModeOnline::onInventoryLoaded);
    _billing->addEventListener(Billing::INVENTORY_FAILED, this, &AndroidModeOnline::onInventoryFailed);
    _billing->addEventListener(Billing::CONSUME_SUCCEEDED, this, &AndroidModeOnline::onConsumeSucceeded);
    _billing->addEventListener(Billing::CONSUME_FAILED, this, &AndroidModeOnline::onConsumeFailed);
}

void AndroidModeOnline::unsubscribe() {
    if (!_billing || !_subscribed) return;
    _subscribed = false;
    _billing->removeEventListener(Billing::SERVICE_READY, _key);
    _billing->removeEventListener(Billing::SERVICE_NOT_SUPPORTED, _key);
    _billing->removeListenersOf(this);
}

void AndroidModeOnline::init() {
    if (!_billing) {
        // The extension is missing: nothing of it is called, and start-up goes on.
        _serviceSupported = false;
        platform::log::info(LOG, "the store's billing is not on this device: coin packs cannot be bought");
        // The ready event is queued for a later turn instead of being raised inside init. The
        // lambda holds a bare this, so it checks the weak pointer before using it.
        std::weak_ptr<bool> alive = _alive;
        _hub->later([this, alive] {
            if (!alive.expired()) raise(IAPEvent::EVENT_IAP_READY, Value());
        });
        return;
    }
    // The verifier must exist before subscribe, because accepted refuses every record while there
    // is none. An unusable key does not stop start-up: the service is still started and ready is
    // still raised.
    if (_appKey.empty()) {
        _verifier = std::make_unique<platform::crypto::RsaSha1Verifier>(_billing->desktopPublicKey());
        platform::log::info(LOG, "no billing key is set: purchase records are checked with the desktop store's own key");
    } else {
        _verifier = std::make_unique<platform::crypto::RsaSha1Verifier>(_appKey);
        if (!_verifier->hasKey())
            platform::log::error(LOG, "the billing key setting holds no RSA public key (" + _verifier->keyError() +
                                          "): every purchase record will be refused");
    }
    subscribe();
    // The flag and the time-out are set before startService, so an answer arriving during that
    // call is counted and clears the timer.
    _waitingForService = true;
    std::weak_ptr<bool> alive = _alive;
    _serviceTimer = _hub->loop().setTimeout(SERVICE_ANSWER_MS, [this, alive] {
        if (alive.expired()) return;
        _serviceTimer = 0;
        serviceAnswered(false, "the billing service did not answer within 10 s");
    });
    _billing->startService(_appKey);
}

// Ends the wait for the service on ready, not supported or time-out, whichever comes first. If the
// time-out fires at 10000 ms and ready would come at 12000 ms, its listener is already gone and
// purchases stay unavailable. The event is raised last, so its listeners see the settled answer
// from isIAPAvailable. why may be null only when supported is true.
void AndroidModeOnline::serviceAnswered(bool supported, const char* why) {
    if (!_waitingForService) return;  // only the first answer counts
    _waitingForService = false;
    if (_serviceTimer) _hub->loop().clearTimer(_serviceTimer);
    _serviceTimer = 0;
    _billing->removeEventListener(Billing::SERVICE_READY, _key);
    _billing->removeEventListener(Billing::SERVICE_NOT_SUPPORTED, _key);
    _serviceSupported = supported;
    if (!supported) platform::log::warning(LOG, std::string(why) + ": coin packs cannot be bought");
    raise(IAPEvent::EVENT_IAP_READY, Value());
}

void AndroidModeOnline::destroy() {
    if (_billing) _billing->stopService();
    unsubscribe();
}

// _serviceSupported starts as true and turns false only on a missing extension, a not-supported
// answer or the time-out, so requests made while the service is still starting are passed on to
// the extension.
bool AndroidModeOnline::isIAPAvailable() {
    return _billing && Billing::isSupported(*_hub) && _serviceSupported;
}

// When the store is unavailable the failed event is raised before this call returns, so listeners
// must already be on the manager. The quantity and payload are not used.
void AndroidModeOnline::purchaseIAPUnit(const std::string& productId, int32_t, const std::string&) {
    if (!isIAPAvailable()) return raise(IAPEvent::EVENT_IAP_PURCHASE_FAILED, Value());
    _billing->purchase(productId);
}

// Ignores the product id and asks only that the extension exists, not that its service has
// answered. Purchase records that come back pass through the same inherited handler and record
// check.
void AndroidModeTestSuccess::purchaseIAPUnit(const std::string&, int32_t, const std::string&) {
    if (!billing()) return raise(events::IAPEvent::EVENT_IAP_PURCHASE_FAILED, Value());
    billing()->testPurchase();
}

void AndroidModeOnline::requestIAPUnits(const std::vector<std::string>* productIds, const std::optional<std::string>&) {
    _productIdFilter = productIds ? *productIds : std::vector<std::string>();
    if (!isIAPAvailable()) return raise(IAPEvent::EVENT_IAP_PU_LOAD_FAILED, "");
    _billing->loadItemDetails(_productIdFilter);
}

void AndroidModeOnline::requestInventory() {
    if (!isIAPAvailable()) return raise(IAPEvent::EVENT_IAP_INVENTORY_FAILED, "");
    _billing->loadInventory();
}

void AndroidModeOnline::consumeIAPUnit(const std::string& productId, int32_t) {
    if (!isIAPAvailable()) return raise(IAPEvent::EVENT_IAP_CONSUMING_FAILED, "");
    _billing->consume(productId);
}

// Filters the records for both the purchase and the inventory handler. rejectReason gives a text
// for a refused record and nothing for a good one. Order is kept and a refusal does not stop the
// loop: of three records with the second refused, the first and third are returned.
std::vector<Value> AndroidModeOnline::accepted(const Value& records) {
    std::vector<Value> out;
    for (const auto& r : records.asList()) {
        auto why = _verifier ? PurchaseRecordCheck::rejectReason(r, *_verifier) : std::optional<std::string>("no billing key");
        if (why) {
            platform::log::error(LOG, "a purchase record of " + r["productId"].asString("an unknown product") +
                                          " is refused (" + *why + "): it is neither granted nor consumed");
            platform::runtime::PlayEvents::emit("purchase.rejected", {{"product", r["productId"]}, {"reason", *why}});
            continue;
        }
        out.push_back(r);
    }
    return out;
}

void AndroidModeOnline::onPurchaseSucceeded(platform::events::Event& e) {
    const Value& records = e.data()["purchases"];
    const std::vector<Value> good = accepted(records);
    if (good.empty()) {
        // Nothing trustworthy was bought: the purchase failed for the game.
        raise(IAPEvent::EVENT_IAP_PURCHASE_FAILED, records.at(0)["productId"].isString() ? records.at(0)["productId"] : Value());
        return;
    }
    // One accepted record is enough for success: with two records and one refused, the completed
    // event carries a single item and no failed event is raised for the other.
    List items;
    std::vector<std::shared_ptr<DefaultIAPInventoryItem>> bought;
    for (const auto& r : good) {
        auto item = std::make_shared<DefaultIAPInventoryItem>();
        item->setId(r["productId"].str());
        item->setQuantity(1);
        item->setData(r);
        bought.push_back(item);
        items.push_back(Value::shared<IIAPInventoryItem>(item));
    }
    raise(IAPEvent::EVENT_IAP_PURCHASE_COMPLETED, Value(std::move(items)));

    if (!_verificationUrl || !_serviceParams) return;
    // The token is read again at each purchase, unlike the URL. Without one the purchase stays
    // completed and no verification event follows it.
    const auto token = _serviceParams->getData(networking::ServiceParams::USER_AUTH_TOKEN);
    if (!token || token->empty()) return;
    for (const auto& item : bought) {
        auto info = std::make_shared<verification::TransactionInfo>();
        info->appPackageName = _appPackage;
        info->saldorKey = _serviceParams->getData(networking::ServiceParams::SALDOR_KEY);
        info->currencyKey = "USD";
        info->iapId = item->id();
        info->price = "1";
        info->purchaseToken = item->data()["purchaseToken"].str();
        info->transactionComment = "";
        info->transactionType = "";
        info->userPlatformAuthToken = *token;
        verifyPurchase(info);
    }
}

void AndroidModeOnline::onPurchaseFailed(platform::events::Event& e) {
    const Value& id = e.data()["productId"];
    platform::log::info(LOG, "the store refused the purchase of " + id.asString("an unknown product") + ": " +
                                 e.data()["error"].asString(""));
    raise(IAPEvent::EVENT_IAP_PURCHASE_FAILED, id.isString() ? id : Value());
}

// Only the store's formatted price is filled in, not the numeric price or the currency. The units
// travel in the event alone: IAPUnits() changes only through setIAPUnits.
void AndroidModeOnline::onDetailsLoaded(platform::events::Event& e) {
    List units;
    for (const auto& d : e.data()["details"].asList()) {
        auto unit = std::make_shared<DefaultIAPUnit>();
        unit->setId(d["productId"].asString());
        unit->setTitle(d["title"].asString());
        unit->setDescription(d["description"].asString());
        unit->setPriceAsString(d["price"].asString());
        unit->setQuantity(1);
        unit->setData(d);
        units.push_back(Value::shared<IIAPUnit>(unit));
    }
    raise(IAPEvent::EVENT_IAP_PU_LOADED, Value(std::move(units)));
}

void AndroidModeOnline::onDetailsFailed(platform::events::Event& e) {
    raise(IAPEvent::EVENT_IAP_PU_LOAD_FAILED, e.data()["error"].asString(""));
}

// Refused records are left out, so an inventory whose records are all refused still raises the
// loaded event, with an empty list.
void AndroidModeOnline::onInventoryLoaded(platform::events::Event& e) {
    List items;
    for (const auto& r : accepted(e.data()["purchases"])) {
        auto item = std::make_shared<DefaultIAPInventoryItem>();
        item->setId(r["productId"].str());
        item->setData(r);
        items.push_back(Value::shared<IIAPInventoryItem>(item));
    }
    raise(IAPEvent::EVENT_IAP_INVENTORY_LOADED, Value(std::move(items)));
}

void AndroidModeOnline::onInventoryFailed(platform::events::Event& e) {
    raise(IAPEvent::EVENT_IAP_INVENTORY_FAILED, e.data()["error"].asString(""));
}

void AndroidModeOnline::onConsumeSucceeded(platform::events::Event& e) {
    raise(IAPEvent::EVENT_IAP_CONSUMING_COMPLETED, e.data()["productId"].asString(""));
}

void AndroidModeOnline::onConsumeFailed(platform::events::Event& e) {
    raise(IAPEvent::EVENT_IAP_CONSUMING_FAILED, e.data()["error"].asString(""));
}

platform::net::HttpClient& AndroidModeOnline::http() {
    if (!_http) _http = std::make_unique<platform::net::HttpClient>(_hub->loop());
    return *_http;
}

// Each call makes its own request, so several can be pending at once. With no URL, the failed
// event is raised before the call returns, with a result built from the info.
void AndroidModeOnline::verifyPurchase(std::shared_ptr<verification::TransactionInfo> info) {
    if (!_verificationUrl) {
        auto result = std::make_shared<verification::TransactionVerificationResult>(std::move(info));
        raise(IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_FAILED, Value::shared(result));
        return;
    }
    auto request = std::make_shared<verification::VerificationRequest>(*_verificationUrl, std::move(info), http());
    // The listeners are attached and the request is stored before execute, so an outcome raised
    // during that call still finds its handler and its entry in _requests.
    for (auto type : {IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_SUCCESS, IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_UNSUCCESS,
                      IAPEvent::EVENT_IAP_PURCHASE_VERIFICATION_FAILED})
        request->addEventListener(type, this, &AndroidModeOnline::onVerificationOutcome);
    _requests.push_back(request);
    request->execute();
}

// Finds the finished request by the address of the event's source, since several may be pending
// and end in any order. The manager then gets a new event with the same type and data.
void AndroidModeOnline::onVerificationOutcome(platform::events::Event& e) {
    auto& outcome = static_cast<IAPEvent&>(e);
    // The request that raised it is done: it is let go on the next turn, outside its own dispatch.
    platform::events::EventDispatcher* source = e.currentTarget() ? e.currentTarget() : e.target();
    auto it = std::find_if(_requests.begin(), _requests.end(), [source](const auto& r) {
        return static_cast<platform::events::EventDispatcher*>(r.get()) == source;
    });
    if (it != _requests.end()) {
        auto done = *it;
        done->removeListenersOf(this);
        _requests.erase(it);
        _hub->later([done] {});
    }
    IAPEvent passed(outcome.type(), IAPConstants::MODE_ONLINE_PROCESSING, outcome.data());
    if (_dispatcher) _dispatcher->dispatchEvent(passed);
}

}  // namespace core::iap::mode
