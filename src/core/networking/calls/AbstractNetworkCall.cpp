/*
 * Carries a call from execute() to its single report. execute() takes a hold on the call and lets
 * executeInternal send it; the answer comes back through onCallComplete, which has processData
 * build the result and passes it to finishCall. finishCall raises the event, runs the callback and
 * destroys the call. Listeners and callbacks may stop or destroy the call at any of these points,
 * so the steps check live() or _destroyed again after running foreign code.
 */
#include "core/networking/calls/AbstractNetworkCall.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/networking/NetworkManagerEvent.h"
#include "core/networking/NetworkManagerUtil.h"
#include "core/networking/ServiceErrorCodes.h"
#include "core/networking/calls/SecurityTransactionUniqIdCreateNetworkCall.h"
#include "platform/log/Log.h"

namespace core::networking::calls {

using platform::data::List;
using platform::data::Value;

namespace {
// Serves as both the next id and the number of calls made: ids start at 0, so after three calls
// the next id is 3.
int64_t g_nextUniqueId = 0;
}

int64_t AbstractNetworkCall::createdCalls() { return g_nextUniqueId; }

AbstractNetworkCall::AbstractNetworkCall(std::string methodName, CallParams params, CallBack callback, bool useCachedData,
                                         bool preventDuplicateSends)
    : _uniqueId(g_nextUniqueId++),
      _id(std::move(methodName)),
      _params(std::move(params)),
      _callback(std::move(callback)),
      _useCachedData(useCachedData),
      _preventDuplicateSends(preventDuplicateSends) {
    for (const auto& [name, value] : _params) _paramMap.set(name, value);  // a later pair of a name stands in the map
}

AbstractNetworkCall::~AbstractNetworkCall() = default;

Value AbstractNetworkCall::getParamValue(std::string_view name) const {
    const Value* v = _paramMap.find(name);
    return v ? *v : Value();
}

// Keeps the ordered list and the name map in step. A null removes the parameter from both, so
// setting it again later appends it at the end instead of at its old position.
void AbstractNetworkCall::setParamValue(std::string_view name, Value value) {
    auto first = std::find_if(_params.begin(), _params.end(), [&](const auto& p) { return p.first == name; });
    if (value.isNull()) {
        _paramMap.erase(name);
        if (first != _params.end()) _params.erase(first);
        return;
    }
    _paramMap.set(name, value);
    if (first != _params.end())
        first->second = std::move(value);
    else
        _params.emplace_back(std::string(name), std::move(value));
}

std::string AbstractNetworkCall::batchMethodName() const {
    std::string name;
    for (char c : _id)
        if (c != '/') name += c;
    return name;
}

List AbstractNetworkCall::paramList() const {
    List list{Value(_id)};
    for (const auto& p : _params) list.push_back(p.second);
    return list;
}

// Built on first use and then kept: parameters changed afterwards do not alter it. A null adds no
// text but keeps its comma, so (null, x) and (x, null) give different keys.
const std::string& AbstractNetworkCall::hash() {
    if (!_hash) {
        std::string text;
        bool first = true;
        for (const Value& v : identityValues()) {
            if (!first) text += ",";
            first = false;
            if (!v.isNull()) text += NetworkManagerUtil::textOf(v);
        }
        _hash = std::move(text);
    }
    return *_hash;
}

void AbstractNetworkCall::holdWhileInFlight() {
    // The call owns itself from here on, so a sender may drop its pointer. The cycle is broken by
    // finishCall or destroy; without one of them the call would never be freed.
    if (!_inFlight) _inFlight = weak_from_this().lock();
}

void AbstractNetworkCall::execute() {
    if (!live()) return;
    holdWhileInFlight();
    executeInternal();
}

void AbstractNetworkCall::executeInternal() { onCallComplete(std::nullopt); }

void AbstractNetworkCall::stop(const CallResultPtr& result) {
    if (!live()) return;
    finishCall(result);
}

void AbstractNetworkCall::raise(std::string_view type, Value data) {
    NetworkManagerEvent event(type, std::move(data));
    dispatchEvent(event);
}

void AbstractNetworkCall::onCallComplete(const std::optional<std::string>& answer) {
    if (!live()) return;
    // Completion releases the in-flight hold, so this local owner keeps the object valid until the
    // method returns.
    auto keep = weak_from_this().lock();
    if (answer && !answer->empty()) _bytesTotal = int64_t(answer->size());
    CallResultPtr result = processData(answer);
    if (!live()) return;
    // Raised while the call is still live, before the result is reported. If a listener stops the
    // call here, finishCall returns at its own check and nothing is reported twice.
    if (result && result->ErrorCode == ServiceErrorCodes::USER_SESSION_UNDEFINED)
        raise(NetworkManagerEvent::CONNECTION_LOST,
              Value::map({{"status", "Session undefined"}, {"errorCode", ServiceErrorCodes::USER_SESSION_UNDEFINED}}));
    finishCall(result);
}

CallResultPtr AbstractNetworkCall::processData(const std::optional<std::string>& answer) {
    if (!answer) {
        platform::log::debug("net", "AbstractNetworkCall - processData: oResultData==null");
        return nullptr;
    }
    if (answer->empty()) {
        platform::log::debug("net", "AbstractNetworkCall - processData: oResultData==''");
        return std::make_shared<entities::PlatformCallResult>();
    }
    std::string error;
    Value parsed = Value::parse(*answer, &error);
    if (!error.empty()) {
        platform::log::debug("net", "AbstractNetworkCall - processData: JSON.decode ERROR");
        return std::make_shared<entities::PlatformCallResult>();
    }
    return std::make_shared<entities::PlatformCallResult>(parsed);
}

void AbstractNetworkCall::finishCall(const CallResultPtr& result) {
    if (!live()) return;
    _completed = true;
    auto keep = weak_from_this().lock();  // freed after this call, not inside it
    _inFlight.reset();
    beforeCompletion(result);
    // beforeCompletion may have destroyed the call; then neither the event nor the callback
    // follows.
    if (_destroyed) return;
    _result = result;
    raise(NetworkManagerEvent::CALL_COMPLETE,
          Value::map({{"id", Value::list({Value(_uniqueId)})},
                      {"result", result ? Value::shared<entities::PlatformCallResult>(result) : Value()}}));
    // A listener of the event may have destroyed the call, which clears the callback, so it is
    // tested only now. The copy keeps the function alive if it destroys the call while running.
    if (_callback) {
        CallBack callback = _callback;
        (*callback)(result);
    }
    destroy();
}

// Ends the call without reporting: no event is raised and the callback is dropped. After it id()
// is empty and the parameters are gone, so anything that needs them must read them first.
void AbstractNetworkCall::destroy() {
    if (_destroyed) return;
    _destroyed = true;
    auto keep = weak_from_this().lock();  // the in-flight hold may be the last owner
    _id.clear();
    _hash.reset();
    _useCachedData = false;
    _preventDuplicateSends = false;
    _markedForDelete = false;
    _callback = nullptr;
    _params.clear();
    _paramMap.clear();
    _result = nullptr;
    if (_idCall) {
        // Moved out first, so the member is already empty while the id call is destroyed. Its late
        // answer then finds it no longer live.
        auto idCall = std::move(_idCall);
        idCall->destroy();
    }
    _inFlight.reset();
}

std::optional<int64_t> AbstractNetworkCall::transactionIdOf(const CallResultPtr& result) {
    if (!result || result->ErrorCode != ServiceErrorCodes::SUCCESS) return std::nullopt;
    const Value& id = result->Result;
    double n = 0;
    if (id.isNumber())
        n = id.asNumber();
    else if (id.isString())
        n = std::strtod(id.str().c_str(), nullptr);
    // Below 9e15 a double still holds whole numbers exactly. The text "12" gives 12, while "12.5"
    // fails the trunc test and "abc" reads as 0, so both give none.
    if (!std::isfinite(n) || std::abs(n) >= 9e15 || n != std::trunc(n) || n == 0) return std::nullopt;
    return int64_t(n);
}

void AbstractNetworkCall::requestTransactionId(const std::optional<std::string>& settings,
                                               std::function<void(const CallResultPtr&)> then) {
    // The id call's callback holds this call only weakly; if this call ends first, the id is
    // dropped and `then` does not run.
    std::weak_ptr<INetworkCall> weak = weak_from_this();
    auto onId = makeCallBack([weak, then = std::move(then)](const CallResultPtr& result) {
        auto self = std::static_pointer_cast<AbstractNetworkCall>(weak.lock());
        if (!self || !self->live()) return;
        self->_idCall.reset();
        if (transactionIdOf(result)) {
            then(result);
            return;
        }
        auto failed = std::make_shared<entities::PlatformCallResult>();
        // A failed id call passes on its own code, so 200 stays 200. No result at all, or a
        // success without a usable id, becomes 1000.
        failed->ErrorCode = result && result->ErrorCode != ServiceErrorCodes::SUCCESS ? result->ErrorCode
                                                                                     : ServiceErrorCodes::BAD_CONNECTION;
        failed->ErrorMessage = "no transaction id";
        if (failed->ErrorCode == ServiceErrorCodes::TIMEOUT) {
            // Only the id call's outcome is unknown: this call itself was never sent.
            failed->ErrorCode = ServiceErrorCodes::IO_ERROR;
            failed->ErrorMessage = "no transaction id: its call timed out";
        }
        platform::log::warning("net", "NETWORK WARNING: " + self->id() + " not sent: the transaction id call ended with " +
                                          std::to_string(failed->ErrorCode));
        self->finishCall(failed);
    });
    auto idCall = std::make_shared<SecurityTransactionUniqIdCreateNetworkCall>(settings, onId, false, false);
    // Stored before execute(), because the id call may complete inside it and its callback resets
    // this member. Stored afterwards, a finished call would stay here.
    _idCall = idCall;
    idCall->setServiceParams(_serviceParams);
    idCall->execute();
}

}  // namespace core::networking::calls
