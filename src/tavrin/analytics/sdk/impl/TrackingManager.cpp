/*
 * Turns each tracking call into a message and drives its delivery. An operation packs its work
 * into run, which hands it to the dispatcher; when the work runs, createEventMessage fills in the
 * standard keys from the environment, the operation adds its own, and enqueue picks one of the two
 * queues. A single QueueWorker drains both through a MixedQueue, started by the flush methods. The
 * environment holds the state the operations share: session id, event and step numbers and the
 * gameplay contexts with their counters. The order of steps inside a work item therefore decides
 * which session, number and counters a message carries.
 */
#include "tavrin/analytics/sdk/impl/TrackingManager.h"

#include "platform/crypto/Guid.h"
#include "platform/log/Log.h"
#include "tavrin/analytics/sdk/impl/Trace.h"
#include "tavrin/analytics/sdk/impl/exceptions/AnalyticsException.h"
#include "tavrin/analytics/sdk/impl/exceptions/EventCorruptedException.h"
#include "tavrin/analytics/sdk/impl/queue/MixedQueue.h"
#include "tavrin/analytics/sdk/utils/DateUtils.h"
#include "tavrin/analytics/sdk/utils/Text.h"

namespace tavrin::analytics::sdk::impl {

using exceptions::AnalyticsException;
using platform::data::Dict;
using platform::data::Value;

namespace {
// An absent text and a blank one count as the same "not given".
bool blank(const TrackingManager::Text& t) { return !t || utils::Text::isBlank(*t); }
Value text(const TrackingManager::Text& t) { return t ? Value(*t) : Value(); }

void addTransaction(Value& p, const model::TransactionInfo& t) {
    p["TransactionId"] = t.id();
    p["TransactionProvider"] = t.provider();
    // The key is written even without a result, with an empty Value.
    p["TransactionResult"] = t.result() ? Value(t.result()->toString()) : Value();
}

// "<prefix>ItemKey", "<prefix>ItemName", "<prefix>ItemType", "<prefix>ItemQuantity"
void addItem(Value& p, const std::string& prefix, const model::ItemInfo& item) {
    p[prefix + "ItemKey"] = item.key();
    p[prefix + "ItemName"] = item.name();
    p[prefix + "ItemType"] = item.type();
    p[prefix + "ItemQuantity"] = item.quantity();
}
}  // namespace

TrackingManager::TrackingManager(std::shared_ptr<api::IEnvironment> environment,
                                 std::shared_ptr<api::IPersistentQueue> importantQueue,
                                 std::shared_ptr<api::IPersistentQueue> notImportantQueue,
                                 std::shared_ptr<api::IEventSender> sender, std::shared_ptr<api::IDispatcher> dispatcher,
                                 std::shared_ptr<const Settings> settings)
    : _environment(std::move(environment)),
      _importantQueue(std::move(importantQueue)),
      _settings(std::move(settings)),
      _dispatcher(std::move(dispatcher)),
      _notImportantQueue(std::move(notImportantQueue)),
      _lastEventTime(double(utils::DateUtils::nowMs())) {
    // Built from the members, because the queue arguments have been moved from by now and are
    // null. The worker needs the members set too, which is why it is made in the body and not in
    // the initialiser list.
    auto mixed = std::make_shared<queue::MixedQueue>(_importantQueue, _notImportantQueue);
    _queueWorker = std::make_unique<QueueWorker>(mixed, std::move(sender), _environment, _settings, CHECK_CONNECTION_INTERVAL);
}

// Expires the weak pointers held by work still in the dispatcher, so work that runs later does
// nothing.
TrackingManager::~TrackingManager() { _alive.reset(); }

// The work captures `this`, so it is wrapped in a check of _alive. The check does not keep the
// manager alive, so destruction must not overlap with running work. What the work throws goes on
// to the dispatcher.
TrackingManager::Action TrackingManager::run(std::function<void()> work) {
    std::weak_ptr<bool> alive = _alive;
    return _dispatcher->invoke([alive, work = std::move(work)] {
        if (!alive.expired()) work();
    });
}

void TrackingManager::nowMoment() { _lastEventTime = double(utils::DateUtils::nowMs()); }

void TrackingManager::enqueue(const EventMessagePtr& message, bool important) {
    (important ? _importantQueue : _notImportantQueue)->enqueue(message);
}

// The result can still be absent or blank when no gameplay is current, so the callers that need an
// id test it again.
TrackingManager::Text TrackingManager::resolveId(const Text& gamePlayId) const {
    if (!blank(gamePlayId)) return gamePlayId;
    return _environment->gamePlayId();
}

// Building a message has side effects whether or not it is enqueued later: it uses up one event
// number and moves _lastEventTime.
EventMessagePtr TrackingManager::createEventMessage(const std::string& eventName, const Payload& payload,
                                                    const Text& gamePlayId) {
    auto m = std::make_shared<EventMessage>();
    m->eventName = eventName;
    m->eventId = platform::crypto::Guid::generate();
    // One reading of the clock serves the text time, the numeric time and _lastEventTime, so the
    // three agree.
    const int64_t now = utils::DateUtils::nowMs();
    m->eventTime = utils::DateUtils::getTimeUtc(now);
    m->createTimeNumber = double(now);
    m->appId = _environment->appId();
    m->hostId = _environment->hostId();
    m->SDK = _environment->SDK();
    // Keys can only be set on a map, so any other payload, such as the default one, gives way to
    // an empty Dict. The caller's keys go in first: a standard key of the same name replaces the
    // caller's.
    Value p = payload.isMap() ? payload : Value(Dict());
    p["UserId"] = _environment->userId();
    p["DeviceId"] = _environment->deviceId();
    p["AppVersion"] = _environment->appVersion();
    p["AppInstanceId"] = _environment->appInstanceId();
    p["SessionId"] = _environment->sessionId();
    p["IsOffline"] = _environment->isOffline();
    // The message takes the number before the increase: with the environment at 5 it carries 5,
    // and the next message gets 6.
    p["EventNumber"] = _environment->eventNumber();
    _environment->setEventNumber(_environment->eventNumber() + 1);
    // Only an absent id falls back to the current gameplay here; an empty string would be used as
    // it is. Operations that must have an id pass it through resolveId first.
    const Text id = gamePlayId ? gamePlayId : _environment->gamePlayId();
    p["GamePlayId"] = text(id);
    if (auto context = _environment->getGamePlayContext(id)) {
        // Without a mode in the context the key is not touched, so a GameMode from the caller's
        // payload stays.
        if (context->gameMode()) p["GameMode"] = *context->gameMode();
        if (context->gameSubMode()) p["GameSubMode"] = *context->gameSubMode();
    }
    m->payload = std::move(p);
    _lastEventTime = double(now);
    return m;
}

// Copies the gameplay's counters into the payload under their own names, replacing equal keys
// already there. Without a context for the id nothing is added.
void TrackingManager::addCounters(Value& payload, const Text& gamePlayId) const {
    if (auto context = _environment->getGamePlayContext(gamePlayId))
        for (const auto& [name, value] : context->stats()) payload[name] = value;
}

void TrackingManager::flushEvents() {
    // The worker has a queue send in flight, and another start must wait for its answer. The
    // offline wait is not looked at here; flushNow does that.
    if (_queueWorker->isWaiting()) return;
    try {
        _queueWorker->sendEvents();
    } catch (const exceptions::EventCorruptedException& e) {
        // The delivery loop has already dropped the message that cannot be
        // sent; no other message is touched.
        platform::log::warning(Trace::LOG, std::string("TrackingManager => flushEvents :: ") + e.what());
    }
}

void TrackingManager::flushNow() {
    // Run first, so that messages whose work is still in the dispatcher reach the queues before
    // the send.
    _dispatcher->runPending();
    if (_queueWorker->isWaiting() || _queueWorker->isSleeping()) return;
    flushEvents();
}

void TrackingManager::flushAtQuit(const std::function<bool()>& turn) {
    _dispatcher->runPending();
    // Clears the offline flag, without which the first pass of the loop would send nothing.
    _queueWorker->wakeUp();
    for (;;) {
        // A failed send can set the offline flag again during the loop; from then on no new send
        // starts and only open requests are waited for.
        if (!_environment->isOffline()) flushEvents();
        const bool inFlight = _queueWorker->isWaiting() || _queueWorker->resendsInFlight() > 0;
        const bool more = _queueWorker->resendsPending() > 0 || _importantQueue->count() + _notImportantQueue->count() > 0;
        // Ends when no request is open and there is nothing left, or the SDK is offline. With one
        // request open and offline, it waits for that answer. With none open and 3 messages
        // queued, it goes on while online and stops when offline, leaving the 3 in their queues.
        if (!inFlight && (!more || _environment->isOffline())) break;
        // The caller can end the wait here even with requests still open.
        if (!turn()) break;
    }
}

TrackingManager::Action TrackingManager::beginSession(Payload payload) {
    // The message is made when the work runs, not at the call, so its time, session id and event
    // number belong to that moment and follow the order in which the dispatcher runs the work.
    return run([this, payload] { enqueue(createEventMessage("BeginSession", payload)); });
}

TrackingManager::Action TrackingManager::endSession(Payload payload) {
    return run([this, payload] {
        // Made before the session changes, so it carries the id and the next number of the session
        // that ends. If that number is 12, the next message has a new session id and number 0.
        EventMessagePtr m = createEventMessage("EndSession", payload);
        _environment->setSessionId(platform::crypto::Guid::generate());
        _environment->setStepNumber(0);
        _environment->setEventNumber(0);
        enqueue(m);
    });
}

TrackingManager::Action TrackingManager::beginGamePlay(Text gamePlayId, std::string level, bool isReplay, Text gameMode,
                                                       Text gameSubMode, Payload payload) {
    return run([=, this] {
        const std::string id = blank(gamePlayId) ? platform::crypto::Guid::generate() : *gamePlayId;
        // Set before the message is made, because createEventMessage reads the game modes from the
        // context.
        _environment->setGamePlayContext(std::make_shared<GamePlayContext>(id, gameMode, gameSubMode));
        EventMessagePtr m = createEventMessage("BeginGamePlay", payload, _environment->gamePlayId());
        // The operation's keys are set on the finished payload, so they win over equal keys from
        // the caller.
        m->payload["Level"] = level;
        m->payload["IsReplay"] = isReplay;
        enqueue(m);
        // The gameplay starts with no counts. A blank argument resolves to the current gameplay,
        // so a generated id is covered too.
        if (auto context = _environment->getGamePlayContext(resolveId(gamePlayId))) context->stats().clear();
    });
}

TrackingManager::Action TrackingManager::pauseGamePlay(Text gamePlayId, std::string level, double score, Payload payload) {
    return run([=, this] {
        const Text id = resolveId(gamePlayId);
        // Tested before the message is made, so a refused call uses up no event number.
        if (blank(id)) throw AnalyticsException(ERROR_NO_GAMEPLAY_ID);
        EventMessagePtr m = createEventMessage("PauseGamePlay", payload, id);
        m->payload["Level"] = level;
        m->payload["Score"] = score;
        addCounters(m->payload, id);
        enqueue(m);
        // Reported counters are emptied, so each count is sent once: with 3 before the pause and 2
        // after it, PauseGamePlay reports 3 and a later EndGamePlay reports 2.
        if (auto context = _environment->getGamePlayContext(id)) context->setStats({});
    });
}

TrackingManager::Action TrackingManager::resumeGamePlay(Text gamePlayId, std::string level, Text gameMode, Text gameSubMode,
                                                        Payload payload) {
    return run([=, this] {
        // A given id gets a new context with the modes passed in. With a blank one the current
        // gameplay goes on with its own context, and the mode arguments play no part.
        if (!blank(gamePlayId))
            _environment->setGamePlayContext(std::make_shared<GamePlayContext>(*gamePlayId, gameMode, gameSubMode));
        const Text id = resolveId(gamePlayId);
        if (blank(id)) throw AnalyticsException(ERROR_NO_GAMEPLAY_ID);
        EventMessagePtr m = createEventMessage("ResumeGamePlay", payload, id);
        m->payload["Level"] = level;
        enqueue(m);
    });
}

TrackingManager::Action TrackingManager::endGamePlay(Text gamePlayId, std::string level, double score,
                                                     const model::EndState& endState, Payload payload) {
    const model::EndState* state = &endState;
    return run([=, this] {
        const Text id = resolveId(gamePlayId);
        if (blank(id)) throw AnalyticsException(ERROR_NO_GAMEPLAY_ID);
        EventMessagePtr m = createEventMessage("EndGamePlay", payload, id);
        m->payload["Level"] = level;
        m->payload["Score"] = score;
        m->payload["EndState"] = state->toString();
        // Must come before the context is cleared below, since the counters live in it.
        addCounters(m->payload, id);
        enqueue(m);
        // Ending a gameplay other than the current one leaves the current one in place.
        if (id == _environment->gamePlayId()) _environment->clearGamePlayContext(id);
    });
}

// Makes no message: the count stays in the gameplay's context until a pause or an end reports it.
TrackingManager::Action TrackingManager::increaseCounter(Text gamePlayId, std::string name, int32_t value) {
    return run([=, this] {
        const Text id = resolveId(gamePlayId);
        if (blank(id)) throw AnalyticsException(ERROR_NO_CURRENT_GAMEPLAY);
        auto context = _environment->getGamePlayContext(id);
        if (!context) throw AnalyticsException(ERROR_NO_CONTEXT);
        const Value* current = context->stats().find(name);
        // A missing or non-numeric entry counts as 0, so a first call with 1 stores 1 and a
        // further one with 5 stores 6. The sum is taken in 64 bits, and a negative value lowers
        // the count.
        const int64_t before = current && current->isNumber() ? current->asInt() : 0;
        context->stats().set(name, before + value);
    });
}

TrackingManager::Action TrackingManager::purchase(Ptr<model::TransactionInfo> transaction, Ptr<model::ItemInfo> purchaseItem,
                                                  Ptr<model::PriceInfo> priceInfo, Text location, Payload payload) {
    // The records as they were at the call.
    auto t = transaction ? transaction->clone() : nullptr;
    // A null record stays null here and is refused by the work.
    auto item = purchaseItem ? purchaseItem->clone() : nullptr;
    auto price = priceInfo ? priceInfo->clone() : nullptr;
    return run([=, this] {
        // Tested inside the work, so the exception arises where the dispatcher runs it, as with
        // the other operations' errors.
        if (!t || !item || !price) throw AnalyticsException("A purchase needs its transaction, item and price.");
        EventMessagePtr m = createEventMessage("Purchase", payload);
        Value& p = m->payload;
        addTransaction(p, *t);
        addItem(p, "", *item);
        p["Price"] = price->price();
        p["Amount"] = price->amount();
        p["TaxAmount"] = price->taxAmount();
        // A blank currency leaves the key out, while Location below is written even when absent,
        // as an empty Value.
        if (!utils::Text::isBlank(price->currencyCode())) p["CurrencyCode"] = price->currencyCode();
        p["Location"] = text(location);
        enqueue(m);
    });
}

TrackingManager::Action TrackingManager::purchaseVirtual(Ptr<model::TransactionInfo> transaction,
                                                         Ptr<model::ItemInfo> purchaseItem, Ptr<model::ItemInfo> paymentItem,
                                                         Text location, Payload payload) {
    // Cloned at the call, as in purchase, so later changes by the caller do not reach the message.
    auto t = transaction ? transaction->clone() : nullptr;
    auto item = purchaseItem ? purchaseItem->clone() : nullptr;
    auto pay = paymentItem ? paymentItem->clone() : nullptr;
    return run([=, this] {
        if (!t || !item || !pay) throw AnalyticsException("A virtual purchase needs its transaction and both items.");
        EventMessagePtr m = createEventMessage("PurchaseVirtual", payload);
        Value& p = m->payload;
        addTransaction(p, *t);
        addItem(p, "", *item);
        // The prefix keeps the two items apart in one payload: the bought one has "ItemKey", the
        // one paid with "PaymentItemKey".
        addItem(p, "Payment", *pay);
        p["Location"] = text(location);
        enqueue(m);
    });
}

TrackingManager::Action TrackingManager::inventoryUpdate(Ptr<model::ItemInfo> item, Ptr<model::InventoryTransactionInfo> transaction,
                                                         Payload payload) {
    auto i = item ? item->clone() : nullptr;
    auto t = transaction ? transaction->clone() : nullptr;
    return run([=, this] {
        // Only the item is required. Without a transaction its three keys are still written, each
        // with an empty Value.
        if (!i) throw AnalyticsException("An inventory update needs its item.");
        EventMessagePtr m = createEventMessage("InventoryUpdate", payload);
        Value& p = m->payload;
        addItem(p, "", *i);
        p["TransactionId"] = t ? Value(t->id()) : Value();
        p["TransactionProvider"] = t ? Value(t->provider()) : Value();
        p["TransactionType"] = t ? Value(t->type()) : Value();
        enqueue(m);
    });
}

TrackingManager::Action TrackingManager::userGender(const model::Gender& gender, Payload payload) {
    // Turned into text at the call, so the work does not depend on how long the caller's reference
    // lives.
    const std::string g = gender.toString();
    return run([=, this] {
        EventMessagePtr m = createEventMessage("UserGender", payload);
        m->payload["Gender"] = g;
        enqueue(m);
    });
}

TrackingManager::Action TrackingManager::userDateOfBirth(int64_t dateOfBirth, Payload payload) {
    return run([=, this] {
        EventMessagePtr m = createEventMessage("UserDateOfBirth", payload);
        m->payload["DateOfBirth"] = utils::DateUtils::isoUtc(dateOfBirth);
        enqueue(m);
    });
}

TrackingManager::Action TrackingManager::userLocation(std::string location, Payload payload) {
    return run([=, this] {
        EventMessagePtr m = createEventMessage("UserLocation", payload);
        m->payload["Location"] = location;
        enqueue(m);
    });
}

TrackingManager::Action TrackingManager::userLocationByGPS(double latitude, double longitude, double accuracy,
                                                           Payload payload) {
    return run([=, this] {
        EventMessagePtr m = createEventMessage("UserLocationByGPS", payload);
        m->payload["LocationLatitude"] = latitude;
        m->payload["LocationLongitude"] = longitude;
        m->payload["LocationAccuracy"] = accuracy;
        enqueue(m);
    });
}

// The identity is shared and not cloned: its id and provider are read when the work runs.
TrackingManager::Action TrackingManager::userIdentity(Ptr<const model::UserIdentity> identity, Payload payload) {
    return run([=, this] {
        EventMessagePtr m = createEventMessage("UserIdentity", payload);
        if (!identity) throw AnalyticsException(ERROR_NO_IDENTITY);
        m->payload["Identity"] = identity->id();
        m->payload["IdentityProvider"] = identity->provider();
        enqueue(m);
    });
}

TrackingManager::Action TrackingManager::ping(Payload payload) {
    return run([this, payload] { enqueue(createEventMessage("Ping", payload)); });
}

TrackingManager::Action TrackingManager::error(std::string message, std::exception_ptr exception, Payload payload) {
    return run([=, this] {
        EventMessagePtr m = createEventMessage("Error", payload);
        m->payload["Message"] = message;
        if (exception) {
            std::string what;
            // An exception_ptr gives no access to its content, so it is thrown again and caught
            // here; the handlers keep it from leaving the work. A thrown object that is not a
            // std::exception has no text and gets a fixed one.
            try {
                std::rethrow_exception(exception);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
                what = "unknown error";
            }
            // Cut to the settings' limit for payload values, as the length of an exception's text
            // is not known beforehand.
            m->payload["Exception"] = utils::Text::prefix(what, size_t(_settings->maxPayloadValueLength()));
        } else {
            m->payload["Exception"] = nullptr;
        }
        enqueue(m);
    });
}

TrackingManager::Action TrackingManager::customEvent(std::string eventName, bool important, Payload payload) {
    // `important` only picks the queue; the message itself is built the same way for both.
    return run([=, this] { enqueue(createEventMessage(eventName, payload), important); });
}

TrackingManager::Action TrackingManager::awardEarned(std::string award, Payload payload) {
    return run([=, this] {
        EventMessagePtr m = createEventMessage("AwardEarned", payload);
        m->payload["Award"] = award;
        enqueue(m);
    });
}

TrackingManager::Action TrackingManager::adImpression(std::string adProvider, std::string adDimensions, std::string ad,
                                                      Payload payload) {
    return run([=, this] {
        EventMessagePtr m = createEventMessage("AdImpression", payload);
        m->payload["AdProvider"] = adProvider;
        m->payload["AdDimensions"] = adDimensions;
        m->payload["Ad"] = ad;
        enqueue(m);
    });
}

TrackingManager::Action TrackingManager::adClick(std::string adProvider, std::string adDimensions, std::string ad,
                                                 Payload payload) {
    return run([=, this] {
        EventMessagePtr m = createEventMessage("AdClick", payload);
        m->payload["AdProvider"] = adProvider;
        m->payload["AdDimensions"] = adDimensions;
        m->payload["Ad"] = ad;
        enqueue(m);
    });
}

TrackingManager::Action TrackingManager::pageView(std::string pageName, int32_t stepNumber, Payload payload) {
    return run([=, this] {
        EventMessagePtr m = createEventMessage("PageView", payload);
        m->payload["PageName"] = pageName;
        // -1 stands for "number it for me". With the step number at 4, a page view without a step
        // sends 4 and moves it to 5; one with step 10 sends 10 and leaves it at 5.
        if (stepNumber != -1) {
            m->payload["Step"] = stepNumber;
        } else {
            m->payload["Step"] = _environment->stepNumber();
            _environment->setStepNumber(_environment->stepNumber() + 1);
        }
        enqueue(m);
    });
}

TrackingManager::Action TrackingManager::viralRequest(Text requestId, const model::ViralType& type, std::string viralItem,
                                                      Ptr<const model::UserIdentity> sentUserInfo, Payload payload) {
    // Taken as text at the call, for the same reason as in userGender.
    const std::string t = type.toString();
    return run([=, this] {
        EventMessagePtr m = createEventMessage("ViralRequest", payload);
        // An absent id and an empty one are refused alike, and nothing is enqueued.
        if (!requestId || requestId->empty()) throw AnalyticsException(ERROR_BAD_REQUEST_ID);
        m->payload["ViralType"] = t;
        m->payload["ViralItem"] = viralItem;
        m->payload["ViralRequestId"] = *requestId;
        // Without a user both keys are left out altogether, not written as empty.
        if (sentUserInfo) {
            m->payload["SentUserId"] = sentUserInfo->id();
            m->payload["IdentityProvider"] = sentUserInfo->provider();
        }
        enqueue(m);
    });
}

TrackingManager::Action TrackingManager::viralResponse(Text requestId, const model::ViralType& type, std::string viralItem,
                                                       Payload payload) {
    const std::string t = type.toString();
    return run([=, this] {
        EventMessagePtr m = createEventMessage("ViralResponse", payload);
        // The same id rule as in viralRequest; no keys about another user are added here.
        if (!requestId || requestId->empty()) throw AnalyticsException(ERROR_BAD_REQUEST_ID);
        m->payload["ViralType"] = t;
        m->payload["ViralItem"] = viralItem;
        m->payload["ViralRequestId"] = *requestId;
        enqueue(m);
    });
}

// Moves lastEventTime forward without a message or an event number. It goes through the dispatcher
// like the events, so the time changes when the work runs and not at the call.
TrackingManager::Action TrackingManager::activity() {
    return run([this] { nowMoment(); });
}

}  // namespace tavrin::analytics::sdk::impl
