/*
 * Runs network calls for a service and keeps track of them until they end. A call enters through
 * executeCall, alone or as a flushed batch, is answered from the cache, with null or by the
 * transport, and leaves through onCallComplete. Before initialize the service is disabled and
 * answers uncached calls with null. initialize replaces the process-wide watchdog and starts the
 * server-time probe, whose good answer activates that watchdog. Callbacks and listeners may
 * destroy the service while it is working, so key methods hold a strong pointer to it and check
 * _destroyed again.
 */
#include "core/networking/services/BaseNetworkService.h"

#include <algorithm>
#include <cctype>

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/NetworkManagerUtil.h"
#include "core/networking/NetworkTransport.h"
#include "core/networking/ServiceErrorCodes.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/calls/MiscGetServerTimeNetworkCall.h"
#include "core/networking/calls/UserDetailsGetListNetworkCall.h"
#include "core/networking/calls/UserDetailsSaveNetworkCall.h"
#include "core/networking/entities/UserDetails.h"
#include "platform/log/Log.h"

namespace core::networking::services {

using calls::CallBack;
using calls::CallResultPtr;
using calls::NetworkCallPtr;
using platform::data::Value;

namespace {

// Returns the pointer by reference so that initialize and destroy can replace or clear the one
// instance shared by the process.
std::shared_ptr<ServiceStateController>& currentWatchdog() {
    static std::shared_ptr<ServiceStateController> watchdog;
    return watchdog;
}

// The first run of decimal digits of a text, or none.
std::optional<int64_t> firstDigits(const std::string& text) {
    // Example: "time=1700000000000;" skips five characters and yields 1700000000000, while a text
    // without digits yields none.
    size_t begin = 0;
    while (begin < text.size() && !std::isdigit(static_cast<unsigned char>(text[begin]))) ++begin;
    if (begin == text.size()) return std::nullopt;
    size_t end = begin;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    // Eighteen digits always fit into int64_t, so the stoll below cannot throw for range.
    if (end - begin > 18) return std::nullopt;  // not a clock
    return std::stoll(text.substr(begin, end - begin));
}

}  // namespace

ServiceStateController* BaseNetworkService::watchdog() { return currentWatchdog().get(); }

BaseNetworkService::BaseNetworkService() : _batch(std::make_shared<calls::BatchCallNetworkCall>()) {}

// Calls may outlive the service, so the listeners registered under this address are taken off them
// here. Their callbacks are not run; that happens only in destroy().
BaseNetworkService::~BaseNetworkService() {
    stopTimers();
    for (auto& [id, call] : _active) call->removeListenersOf(this);
}

void BaseNetworkService::raise(std::string_view type, Value data) {
    NetworkManagerEvent event(type, std::move(data));
    dispatchEvent(event);
}

// Can be called again: the old timers are stopped and the old watchdog destroyed before new ones
// are made. An unusable service URL only logs a warning and the set-up goes on. Needs the service
// to be held by a shared pointer already, because the timers and the watchdog are bound through
// weak_from_this().
void BaseNetworkService::initialize(bool enabled, double flushIntervalSeconds, std::shared_ptr<ServiceParams> params) {
    if (_destroyed) return;
    // The first probe can be answered inside this method, and a listener may then drop the last
    // outside reference.
    auto keep = self();
    _params = std::move(params);
    _enabled = enabled;
    _loop = &NetworkTransport::loop();
    const auto base = _params ? _params->getData(ServiceParams::SALDOR_COMMON_SERVICE) : std::nullopt;
    std::string why = "no common-service URL";
    if (!base || !NetworkTransport::usableServiceUrl(*base, &why)) platform::log::warning("net", "web service off: " + why);

    // One watchdog for the process, bound to the newest service.
    auto& watchdog = currentWatchdog();
    if (watchdog) watchdog->destroy();
    watchdog = std::make_shared<ServiceStateController>(weak_from_this(), _params);

    stopTimers();
    std::weak_ptr<BaseNetworkService> weak = weak_from_this();
    _probeTicks = 0;
    // Repeats the probe every 5000 ms until an answer clears the timer. After 30 ticks, about 150
    // seconds, it gives up and treats the session as lost.
    _probeTimer = _loop->setInterval(PROBE_INTERVAL_MS, [weak] {
        auto service = weak.lock();
        // The weak pointer keeps the timer from prolonging the service's life, and a zero token
        // means the probing has already ended.
        if (!service || !service->_probeTimer) return;
        service->sendProbe();
        if (++service->_probeTicks >= PROBE_TICKS) {
            service->_loop->clearTimer(service->_probeTimer);
            service->_probeTimer = 0;
            service->invalidateSession();
        }
    });
    sendProbe();
    // A listener of the probe's event may have destroyed the service, and a flush timer started
    // now would never be stopped by destroy().
    if (_destroyed) return;
    // Zero or a negative interval means no automatic flushing; 0.5 gives a timer of 500 ms.
    if (flushIntervalSeconds > 0) {
        _flushTimer = _loop->setInterval(int64_t(flushIntervalSeconds * 1000), [weak] {
            if (auto service = weak.lock()) service->flushBatch();
        });
    }
}

// The probe is an ordinary call and takes the same path through executeCall. On a disabled service
// it therefore ends with a null result, which onProbeAnswer reports as an initialisation without
// state.
void BaseNetworkService::sendProbe() {
    std::weak_ptr<BaseNetworkService> weak = weak_from_this();
    executeCall(std::make_shared<calls::MiscGetServerTimeNetworkCall>(calls::makeCallBack([weak](const CallResultPtr& result) {
        if (auto service = weak.lock()) service->onProbeAnswer(result);
    })));
}

void BaseNetworkService::onProbeAnswer(const CallResultPtr& result) {
    if (_destroyed) return;
    // A failed answer ends the repeats just as a good one does; only silence keeps the timer
    // going.
    if (_probeTimer) {
        _loop->clearTimer(_probeTimer);
        _probeTimer = 0;
    }
    std::optional<int64_t> serverMs;
    if (result && result->ErrorCode == ServiceErrorCodes::SUCCESS && !result->Result.isNull())
        serverMs = firstDigits(NetworkManagerUtil::textOf(result->Result));
    // Without a usable clock the event still goes out, but carries no data, which is how listeners
    // tell it from success. The watchdog then stays inactive.
    if (!serverMs || *serverMs == 0) {
        raise(NetworkManagerEvent::NETWORK_MANAGER_INITIATED);
        return;
    }
    // Activation comes before the event because the watchdog ignores calls added while it is
    // inactive, and listeners may start calls at once.
    if (auto* watchdog = currentWatchdog().get()) watchdog->activate();
    // The stored value is the difference between server and local clock, not a time: server
    // 1000500 and local 1000000 give "500". It is negative when the local clock is ahead.
    if (_params) _params->setData(ServiceParams::START_SERVER_TIME, std::to_string(*serverMs - NetworkTransport::nowMs()));
    raise(NetworkManagerEvent::NETWORK_MANAGER_INITIATED, Value::map({{"state", true}}));
}

// Registers the call, attaches the listeners and then picks the first answer that applies: the
// cache, null while disabled, or the transport. The order matters, because stop() and execute()
// may complete the call before they return, and onCallComplete must then find it registered.
void BaseNetworkService::executeCall(const NetworkCallPtr& call) {
    if (!call) return;
    if (_destroyed) {
        call->stop(nullptr);
        return;
    }
    auto keep = self();
    // Completion erases the entry in _active, and the caller's reference may point into something
    // a callback clears, so a local owner keeps the call alive to the end.
    NetworkCallPtr held = call;
    const int64_t uid = held->uniqueId();
    _active[uid] = held;
    if (const CallBack& cb = held->callback()) {
        // The map is keyed by the callback's address. Keeping the callback itself in the entry
        // stops that address from being reused while the key exists.
        auto& entry = _callbacks[cb.get()];
        entry.first = cb;
        entry.second.push_back(uid);
    }
    const auto key = platform::events::ListenerKey::of(this);
    // The call owns these listeners, so capturing it strongly would keep it alive for good.
    std::weak_ptr<calls::INetworkCall> weakCall = held;
    std::weak_ptr<BaseNetworkService> weakSelf = weak_from_this();
    held->addEventListener(NetworkManagerEvent::CALL_COMPLETE, key, [weakSelf, weakCall](platform::events::Event&) {
        auto service = weakSelf.lock();
        auto c = weakCall.lock();
        if (service && c) service->onCallComplete(*c);
    });
    held->addEventListener(NetworkManagerEvent::CONNECTION_LOST, key, [weakSelf, weakCall](platform::events::Event& e) {
        auto service = weakSelf.lock();
        auto c = weakCall.lock();
        if (service && c) service->onCallConnectionLost(*c, e.data());
    });
    // "networkError" goes no further: the call completes by itself.
    if (held->useCachedData()) {
        // The cache is asked before the enabled flag, so a disabled service still answers calls
        // whose results it has.
        auto hit = _cache.find(held->hash());
        if (hit != _cache.end()) {
            platform::log::info("net", "NETWORK INFO: Using cached data for " + held->id());
            held->stop(hit->second);
            return;
        }
    }
    if (!_enabled) {
        held->stop(nullptr);
        return;
    }
    held->setServiceParams(_params);
    held->execute();
    // Looked up only after execute(), since a callback run in there may have replaced or cleared
    // the watchdog. Calls without a callback are not watched, nor are those already completed.
    auto* watchdog = currentWatchdog().get();
    if (watchdog && !_destroyed && held->callback() && !held->completed()) watchdog->addCall(held, keep);
}

// Runs for each finished call, whatever its result. The listener that calls this holds the call,
// so erasing it from _active does not free it midway.
void BaseNetworkService::onCallComplete(calls::INetworkCall& call) {
    // Taken off first, so that the call cannot report to this service a second time.
    call.removeListenersOf(this);
    const CallResultPtr& result = call.resultData();
    if (result && result->ErrorCode != ServiceErrorCodes::SUCCESS) {
        platform::log::warning("net", "NETWORK WARNING: Network Call Error: (id) " + call.id() + " (errorCode) " +
                                          std::to_string(result->ErrorCode) + " (errorMsg) " +
                                          result->ErrorMessage.value_or("null"));
    } else if (result && call.id() == NetworkCallTypes::GET_USER_INFO && _params) {
        const auto login = _params->getData(ServiceParams::LOGIN);
        // Only the logged-in user's own info starts a profile sync; info about other users has a
        // different userID and is passed over.
        const Value userId = call.getParamValue("userID");
        if (login && !userId.isNull() && NetworkManagerUtil::textOf(userId) == *login) syncProfile(result->Result);
    }
    // Only what succeeded is served again.
    if (call.useCachedData() && result && result->ErrorCode == ServiceErrorCodes::SUCCESS) _cache[call.hash()] = result;
    if (auto* watchdog = currentWatchdog().get()) watchdog->completeCall(call);
    const int64_t uid = call.uniqueId();
    _active.erase(uid);
    forgetCallback(uid);
}

// Walks over all callbacks, since ids are not indexed. An entry goes once its last id is gone,
// which also releases the callback held in it.
void BaseNetworkService::forgetCallback(int64_t uniqueId) {
    for (auto it = _callbacks.begin(); it != _callbacks.end();) {
        auto& ids = it->second.second;
        ids.erase(std::remove(ids.begin(), ids.end(), uniqueId), ids.end());
        it = ids.empty() ? _callbacks.erase(it) : std::next(it);
    }
}

// An active watchdog passes the loss on with the call's id added. Before activation
// invalidateSession raises the same event without data.
void BaseNetworkService::onCallConnectionLost(calls::INetworkCall& call, const Value& data) {
    auto* watchdog = currentWatchdog().get();
    if (watchdog && watchdog->active())
        watchdog->passOnConnectionLost(call, data, self());
    else
        invalidateSession();
}

// Each call that cannot join the batch is executed on its own, so the caller gets an answer either
// way.
void BaseNetworkService::batchCall(const NetworkCallPtr& call) {
    if (!call) return;
    if (!call->batchable()) {
        platform::log::warning("net", "NETWORK WARNING: Network call " + call->id() + " marked as non-batchable. Executing instead.");
        executeCall(call);
        return;
    }
    call->setServiceParams(_params);
    if (!_batch->add(call)) {
        platform::log::warning("net", "NETWORK WARNING: Network call " + call->id() +
                                          " marked as batchable, but batching failed. Executing instead.");
        executeCall(call);
    }
}

void BaseNetworkService::flushBatch(const CallBack& callback) {
    if (_destroyed) {
        if (callback) (*callback)(nullptr);
        return;
    }
    if (_batch->numCalls() > 0) {
        // The batch is swapped for an empty one before it is sent, so calls queued by callbacks
        // during the send land in the next batch instead of the one under way.
        auto prepared = _batch;
        prepared->process(callback, _cache);
        _batch = std::make_shared<calls::BatchCallNetworkCall>();
        executeCall(prepared);
    } else if (callback) {
        // The reference may point at a variable that the callback itself clears, so a copy keeps
        // the function alive while it runs.
        CallBack keep = callback;
        (*keep)(nullptr);
    }
}

bool BaseNetworkService::ifBatchHasCalls() const { return _batch && _batch->numCalls() > 0; }

void BaseNetworkService::invalidateSession() {
    auto* watchdog = currentWatchdog().get();
    if (watchdog && watchdog->active()) return;  // the watchdog reports losses itself
    raise(NetworkManagerEvent::CONNECTION_LOST);
}

// Detaches without stopping: the calls lose their callback and leave _active, so getCallByUniqueId
// no longer finds them and destroy() does not stop them. Their listeners stay, so a later
// completion still reaches onCallComplete.
void BaseNetworkService::removeCallBack(const CallBack& callback) {
    if (!callback) return;
    auto it = _callbacks.find(callback.get());
    if (it == _callbacks.end()) return;
    // Copied because erasing the entry on the next line frees the vector.
    const std::vector<int64_t> ids = it->second.second;
    _callbacks.erase(it);
    for (int64_t uid : ids) {
        auto active = _active.find(uid);
        if (active == _active.end()) continue;
        active->second->setCallback(nullptr);
        _active.erase(active);
    }
}

NetworkCallPtr BaseNetworkService::getCallByUniqueId(int64_t uniqueId) const {
    auto it = _active.find(uniqueId);
    return it == _active.end() ? nullptr : it->second;
}

// Works before initialize too, when _loop is still null. Tokens go back to 0, the value that means
// no timer.
void BaseNetworkService::stopTimers() {
    if (_loop) {
        if (_probeTimer) _loop->clearTimer(_probeTimer);
        if (_flushTimer) _loop->clearTimer(_flushTimer);
    }
    _probeTimer = 0;
    _flushTimer = 0;
}

// Ends the service for good; a second call does nothing. Calls in progress are answered with null,
// then the batch, timers, watchdog and event listeners go.
void BaseNetworkService::destroy() {
    if (_destroyed) return;
    auto keep = self();
    _enabled = false;
    // Set before the calls are stopped, so a callback that starts a new call gets null at once
    // rather than registering it.
    _destroyed = true;
    // Moved out because callbacks run in the loop below may touch _active, which would upset the
    // iteration.
    auto active = std::move(_active);
    _active.clear();
    _callbacks.clear();
    for (auto& [uid, call] : active) {
        // Without this the stopped call would come back through onCallComplete.
        call->removeListenersOf(this);
        call->stop(nullptr);  // its callback runs once, with null
    }
    _cache.clear();
    auto batch = std::move(_batch);
    // batchCall uses _batch without a null check, so an empty batch takes the old one's place.
    _batch = std::make_shared<calls::BatchCallNetworkCall>();
    if (batch) batch->destroy();  // queued calls go unanswered
    stopTimers();
    auto& watchdog = currentWatchdog();
    if (watchdog) {
        watchdog->destroy();
        watchdog.reset();
    }
    removeEventListeners();
}

// Brings the stored platform record in line with a fresh profile in two steps: fetch the stored
// record by login, then save a merged one if something differs. The profile is captured by value
// because the answer it came from may be gone by then.
void BaseNetworkService::syncProfile(const Value& profile) {
    if (_profileSynced || !_params) return;
    const auto login = _params->getData(ServiceParams::LOGIN);
    std::weak_ptr<BaseNetworkService> weak = weak_from_this();
    auto onDetails = [weak, profile](const CallResultPtr& result) {
        auto service = weak.lock();
        if (!service || service->_destroyed || !result) return;
        const Value& list = result->Result;
        if (!list.isList() || list.asList().empty()) return;
        // Set only once a stored record has arrived, so after a failed or empty lookup the next
        // matching user info tries again.
        service->_profileSynced = true;
        const entities::UserDetails stored(list.at(0));
        // Null and empty text both count as not given, so an empty profile field never replaces a
        // stored value.
        auto given = [&profile](const char* name) -> std::optional<std::string> {
            const Value& v = profile[name];
            if (v.isNull()) return std::nullopt;
            std::string text = NetworkManagerUtil::textOf(v);
            if (text.empty()) return std::nullopt;
            return text;
        };
        auto merged = [&](const char* name, const std::optional<std::string>& fallback) { return given(name) ? given(name) : fallback; };
        const auto fullName = merged("name", stored.fullName());
        const auto firstName = merged("first_name", stored.firstName());
        const auto lastName = merged("last_name", stored.lastName());
        const auto gender = merged("sex", stored.gender());
        const auto birthday = merged("birthday_date", stored.birthday());
        const auto email = merged("email", stored.email());
        // The user's consent stays as the platform stored it.
        const int32_t subscription = stored.subscriptionFlag();
        // These three come from the profile alone, city and state from its location and country
        // from its locale.
        std::optional<std::string> city, state, country;
        const Value& location = profile["current_location"];
        if (!location.isNull()) {
            auto part = [&location](const char* name) -> std::optional<std::string> {
                const Value& v = location[name];
                return v.isNull() ? std::nullopt : std::optional<std::string>(NetworkManagerUtil::textOf(v));
            };
            city = part("city");
            state = part("state");
        }
        if (auto locale = given("locale")) {
            // Exactly one underscore is accepted: "en_US" gives country "US", while "en" and
            // "zh_Hans_CN" give none.
            const size_t us = locale->find('_');
            if (us != std::string::npos && locale->find('_', us + 1) == std::string::npos) country = locale->substr(us + 1);
        }
        // Compares optionals, so absent against present counts as a difference and absent against
        // absent does not.
        const bool changed = email != stored.email() || (subscription != 0) != stored.isSubscribed() ||
                             fullName != stored.fullName() || firstName != stored.firstName() ||
                             lastName != stored.lastName() || gender != stored.gender() || birthday != stored.birthday() ||
                             city != stored.city() || state != stored.state() || country != stored.country();
        if (!changed) return;
        platform::log::info("net", "NetworkManger -- updateUserData");
        service->executeCall(std::make_shared<calls::UserDetailsSaveNetworkCall>(
            fullName, fullName, firstName, lastName, gender, birthday, email, subscription, city, state, country,
            std::nullopt, nullptr, false, true));
    };
    executeCall(std::make_shared<calls::UserDetailsGetListNetworkCall>(login, calls::makeCallBack(onDetails)));
}

}  // namespace core::networking::services
