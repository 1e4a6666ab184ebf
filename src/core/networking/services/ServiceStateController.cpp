/*
 * Watches calls for late answers and tests the link when one is overdue. Once activated, it keeps
 * a table of pending calls and a single timer for the oldest. When that fires, a test fetch of
 * _testUrl decides between waiting another round and raising a lost connection on the service that
 * owns the call. A completed call resets the count of tries and moves the timer to the next
 * oldest. Timer and fetch handlers reach the object only through weak copies of _alive, which
 * destroy() resets.
 */
#include "core/networking/services/ServiceStateController.h"

#include <ctime>

#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/NetworkTransport.h"
#include "core/networking/ServiceParams.h"
#include "core/networking/services/BaseNetworkService.h"
#include "platform/log/Log.h"
#include "platform/runtime/Clock.h"

namespace core::networking::services {

using platform::data::Value;

namespace {
int64_t wallNow() { return platform::runtime::wallClock().nowEpochMs(); }
}  // namespace

// _alive is a shared holder of this object's address. The object is not captured strongly
// anywhere, so a handler that fires late finds the holder gone and does nothing.
ServiceStateController::ServiceStateController(std::weak_ptr<BaseNetworkService> service, std::shared_ptr<ServiceParams> params)
    : _service(std::move(service)),
      _params(std::move(params)),
      _loop(&NetworkTransport::loop()),
      _alive(std::make_shared<ServiceStateController*>(this)) {}

ServiceStateController::~ServiceStateController() { destroy(); }

void ServiceStateController::activate() {
    if (_destroyed || _active) return;
    _active = true;
    auto setting = [this](const char* key) { return _params ? _params->getData(key).value_or("") : std::string(); };
    // The first non-empty setting wins: cross-domain URL, then test URL, then the common service
    // itself.
    _testUrl = setting(ServiceParams::CROSSDOMAIN_URL);
    if (_testUrl.empty()) _testUrl = setting(ServiceParams::TEST_URL);
    if (_testUrl.empty()) _testUrl = setting(ServiceParams::SALDOR_COMMON_SERVICE);
}

// The loop timer repeats, but onTimeout stops it first, so it acts once per start. The delay is
// remembered so that a further try can wait equally long.
void ServiceStateController::startTimeout(int64_t delay) {
    stopTimeout();
    _delay = delay;
    std::weak_ptr<ServiceStateController*> alive = _alive;
    _timeoutTimer = _loop->setInterval(delay, [alive] {
        if (auto self = alive.lock()) (*self)->onTimeout();
    });
}

void ServiceStateController::stopTimeout() {
    if (_timeoutTimer) _loop->clearTimer(_timeoutTimer);
    _timeoutTimer = 0;
}

void ServiceStateController::addCall(const calls::NetworkCallPtr& call, const std::shared_ptr<BaseNetworkService>& owner) {
    // Calls made before activation are never watched, and neither are those with logging turned
    // off.
    if (_destroyed || !_active || !call || !call->logEnabled()) return;
    const bool nonePending = _pending.empty();
    _pending[call->uniqueId()] = {wallNow(), call->id(), owner};
    // Only the first pending call starts the timer. Later ones are younger and get their turn when
    // completeCall rearms.
    if (nonePending) {
        startTimeout(_customTimeout);
        _oldest = call->uniqueId();
    }
}

void ServiceStateController::completeCall(calls::INetworkCall& call) {
    auto it = _pending.find(call.uniqueId());
    if (_destroyed || it == _pending.end()) return;
    // An ended call shows that answers still arrive, so the count of failed waits starts over.
    _tries = 0;
    _pending.erase(it);
    const auto& result = call.resultData();
    if (result && result->ErrorCode != 0) {
        platform::log::warning("net", errorLine(call));
        platform::log::warning("net", "       Call:" + call.id() + " Code:" + std::to_string(result->ErrorCode) +
                                          " Description:" + result->ErrorMessage.value_or("null"));
    }
    // With nothing left the timer may still fire once; onTimeout then stops it and finds the table
    // empty.
    if (!_pending.empty()) rearmForOldest();
}

// Finds the call that has waited longest and sets the timer for what is left of its allowance.
// Entries dated after now, possible when the wall clock was set back, are passed over; if no
// others exist, no timer runs.
void ServiceStateController::rearmForOldest() {
    stopTimeout();
    const int64_t now = wallNow();
    const Pending* oldest = nullptr;
    int64_t oldestId = -1;
    for (const auto& [id, p] : _pending) {
        // A call registered in this very millisecond counts too.
        if (p.registeredAt <= now && (!oldest || p.registeredAt < oldest->registeredAt)) {
            oldest = &p;
            oldestId = id;
        }
    }
    if (!oldest) return;
    _oldest = oldestId;
    // With a _customTimeout of 10000, a call that has waited 4000 ms gets 6000 more. One that has
    // waited 12000 would get -2000 and receives a full 10000 instead.
    int64_t delay = _debug ? _customTimeout : _customTimeout - (now - oldest->registeredAt);
    if (delay <= 0) delay = _customTimeout;
    startTimeout(delay);
}

// Prefers the service that sent the oldest call and falls back to the one this object was made
// for. The result is null when both are gone, which raiseOn accepts.
std::shared_ptr<BaseNetworkService> ServiceStateController::reportTarget() const {
    auto it = _pending.find(_oldest);
    if (it != _pending.end())
        if (auto owner = it->second.owner.lock()) return owner;
    return _service.lock();
}

void ServiceStateController::raiseOn(const std::shared_ptr<BaseNetworkService>& service, std::string_view type, Value data) {
    if (!service) return;
    NetworkManagerEvent event(type, std::move(data));
    service->dispatchEvent(event);
}

void ServiceStateController::onTimeout() {
    // Stopped before the test so that the repeating timer cannot fire again while the test is
    // running.
    stopTimeout();
    if (_pending.empty()) return;
    // Debug mode only logs the delay and rearms, so it neither tests the link nor reports a loss.
    if (_debug) {
        rearmForOldest();
        auto it = _pending.find(_oldest);
        if (it != _pending.end())
            platform::log::info("net", "Critical response delay for call " + it->second.method +
                                           " timeout: " + std::to_string(wallNow() - it->second.registeredAt));
        return;
    }
    ++_tries;
    std::weak_ptr<ServiceStateController*> alive = _alive;
    checkConnection([this, alive](const std::string& quality) {
        if (!alive.lock()) return;
        // A usable link earns another wait until the tries run out: with MAX_TRIES at 3, two good
        // tests restart the timer and the third reports the loss. A bad link is reported at once.
        if (quality != CONNECTION_BAD && _tries < MAX_TRIES) {
            startTimeout(_delay);
        } else {
            raiseOn(reportTarget(), NetworkManagerEvent::CONNECTION_LOST,
                    Value::map({{"status", "timeout"}, {"quality", CONNECTION_BAD}}));
        }
    });
}

// A zero token means no fetch is running. The fetch handlers zero it first, so a finished request
// is not cancelled.
void ServiceStateController::cancelFetch() {
    if (_fetch && _fetchClient) _fetchClient->cancel(_fetch);
    _fetch = 0;
    _fetchClient = nullptr;
}

void ServiceStateController::stopTestTimer() {
    if (_testTimer) _loop->clearTimer(_testTimer);
    _testTimer = 0;
    _testTicks = 0;
}

// Starts a link test and passes its quality to the given function. A test already running is
// dropped, and its function is replaced without being called.
void ServiceStateController::checkConnection(std::function<void(const std::string&)> then) {
    if (_destroyed) return;
    cancelFetch();
    stopTestTimer();
    _continuation = std::move(then);
    platform::log::info("net", "NSC -- Start Ping");
    std::string why;
    if (!NetworkTransport::usableServiceUrl(_testUrl, &why)) {
        // A URL the client will not fetch: the test cannot even start.
        stopTimeout();
        // Moved out before the call, because the function may start a new test that sets
        // _continuation again.
        auto continuation = std::move(_continuation);
        _continuation = nullptr;
        if (continuation) continuation(CONNECTION_BAD);
        platform::log::warning("net", "NSC--Ping Connection ERROR: URL not exists: " + why);
        raiseOn(reportTarget(), NetworkManagerEvent::CHECK_CONNECTION, Value::map({{"quality", CONNECTION_BAD}}));
        return;
    }
    std::weak_ptr<ServiceStateController*> alive = _alive;
    // Counts intervals while the fetch is open. The count both ends the test at PINGS_COUNT and
    // grades a late answer.
    _testTimer = _loop->setInterval(PING_TIMEOUT, [alive] {
        auto self = alive.lock();
        if (!self) return;
        if (++(*self)->_testTicks >= PINGS_COUNT) (*self)->onTestTimeout();
    });
    platform::net::HttpRequest request;
    request.url = _testUrl;
    // One interval longer than the tick limit, so the tick timer normally ends the test before the
    // request times out: at PINGS_COUNT 3 that is three intervals against four.
    request.timeoutMs = PING_TIMEOUT * (PINGS_COUNT + 1);
    request.maxBodyBytes = 0;  // the answer's content is not looked at
    platform::net::HttpHandlers handlers;
    // The response's status is not looked at, so each completed answer proves the link. Fewer than
    // two ticks grade it high, two or more low.
    handlers.onComplete = [alive](const platform::net::HttpResponse&) {
        if (auto self = alive.lock()) {
            (*self)->_fetch = 0;
            (*self)->onTestDone((*self)->_testTicks >= 2 ? CONNECTION_LOW : CONNECTION_HIGH);
        }
    };
    // A failed fetch ends the test at once, in the same way as running out of ticks.
    handlers.onError = [alive](const platform::net::HttpError&) {
        if (auto self = alive.lock()) {
            (*self)->_fetch = 0;
            platform::log::warning("net", "NCM--Ping Connection ERROR: IO_ERROR");
            (*self)->onTestTimeout();
        }
    };
    _fetchClient = &NetworkTransport::client();
    _fetch = _fetchClient->send(request, std::move(handlers));
}

void ServiceStateController::onTestDone(const std::string& quality) {
    stopTestTimer();
    auto continuation = std::move(_continuation);
    _continuation = nullptr;
    // Picked before the continuation runs, as that may change the pending calls. The strong
    // pointer also keeps the service alive through the events.
    auto target = reportTarget();
    if (continuation) continuation(quality);
    raiseOn(target, NetworkManagerEvent::CHECK_CONNECTION, Value::map({{"quality", quality}}));
    cancelFetch();
}

void ServiceStateController::onTestTimeout() {
    stopTestTimer();
    auto continuation = std::move(_continuation);
    _continuation = nullptr;
    auto target = reportTarget();
    if (continuation) continuation(CONNECTION_BAD);
    // After a failed test no response timer runs. The next one starts when a watched call
    // completes with others still pending, or when a call is added to an empty table.
    stopTimeout();
    raiseOn(target, NetworkManagerEvent::CHECK_CONNECTION, Value::map({{"quality", CONNECTION_BAD}}));
    cancelFetch();
    platform::log::warning("net", "NCM--Ping Connection TIMEOUT");
    raiseOn(target, NetworkManagerEvent::CONNECTION_LOST,
            Value::map({{"status", "timeout"}, {"call", "unknown"}, {"quality", CONNECTION_BAD}}));
}

void ServiceStateController::passOnConnectionLost(calls::INetworkCall& call, const Value& data,
                                                  const std::shared_ptr<BaseNetworkService>& owner) {
    if (_destroyed) return;
    // Data that is not a map is replaced by an empty one, so the call's id can be added; an
    // existing "call" entry is overwritten.
    Value withCall = data.isMap() ? data : Value(platform::data::Dict{});
    withCall["call"] = Value(call.id());
    raiseOn(owner ? owner : _service.lock(), NetworkManagerEvent::CONNECTION_LOST, std::move(withCall));
}

std::string ServiceStateController::errorLine(const calls::INetworkCall&) const {
    // A missing setting, or missing parameters altogether, shows up in the line as "null" rather
    // than failing.
    auto setting = [this](const char* key) { return _params ? _params->getData(key) : std::nullopt; };
    std::string date = "null";
    if (auto start = setting(ServiceParams::START_SERVER_TIME)) {
        const std::time_t seconds = std::time_t(std::strtoll(start->c_str(), nullptr, 10) / 1000);
        std::tm local{};
        if (localtime_r(&seconds, &local)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%02d/%02d/%04d  %d:%d:%d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                          local.tm_hour, local.tm_min, local.tm_sec);
            date = buf;
        }
    }
    // The tenant key is a secret: only whether it is set.
    return "NETWORK CALL ERROR user:" + setting(ServiceParams::LOGIN).value_or("null") +
           " saldorId:" + (setting(ServiceParams::SALDOR_KEY) ? "(set)" : "(unset)") +
           " gameId:" + setting(ServiceParams::GAME_KEY).value_or("null") + " time:" + date;
}

// Can run more than once, since the destructor calls it as well. A test still in progress is
// dropped without calling its continuation.
void ServiceStateController::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    _active = false;
    stopTimeout();
    stopTestTimer();
    cancelFetch();
    _continuation = nullptr;
    _pending.clear();
    _service.reset();
    // From here on, handlers still queued in the loop or the HTTP client fail to lock their weak
    // copy and return.
    _alive.reset();
}

}  // namespace core::networking::services
