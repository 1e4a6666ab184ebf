/*
 * Carries a page request from posting to its single completion. A derived class posts message()
 * through the page bridge, and the answer or the expiry timer leads to complete(). The timer and
 * the page hold only weak references, so a request has to live in a shared pointer that someone
 * else keeps until it is done. complete() ends in destroy(), after which configuration() returns
 * null, so work that needs the manager comes before it.
 */
#include "core/saldor/requests/AbstractCommunicationRequest.h"

#include "core/saldor/ICommunicationManager.h"
#include "core/saldor/IConfiguration.h"
#include "core/saldor/requests/RequestEvent.h"
#include "core/saldor/requests/RequestHelper.h"
#include "platform/page/PageBridge.h"

namespace core::saldor::requests {

using platform::data::Value;

AbstractCommunicationRequest::AbstractCommunicationRequest(std::string requestId, std::string callbackId)
    : _requestId(std::move(requestId)), _requestCallbackId(std::move(callbackId)) {}

AbstractCommunicationRequest::~AbstractCommunicationRequest() { stopExpiry(); }

void AbstractCommunicationRequest::externalCallBack(const std::optional<std::string>&) { complete(); }

void AbstractCommunicationRequest::destroy() {
    stopExpiry();
    _onCompleted = nullptr;
    _manager = nullptr;
}

IConfiguration* AbstractCommunicationRequest::configuration() const {
    return _manager ? &_manager->configuration() : nullptr;
}

std::string AbstractCommunicationRequest::message() const {
    std::string text = "event=" + _requestId;
    for (const auto& param : _requestParams) text += "&" + param;
    if (expiryRunning()) text += std::string("&callback=") + PAGE_CALLBACK;
    return text;
}

void AbstractCommunicationRequest::post() {
    auto* page = platform::page::current();
    if (!page || !page->available()) return;
    page->call(POST_MESSAGE_FUNCTION, {Value(message())});
}

void AbstractCommunicationRequest::takePlayerFunction() {
    auto* page = platform::page::current();
    if (!page || !page->available()) return;
    // A weak reference, so the page's registration does not keep the request alive; a call after
    // its release does nothing.
    std::weak_ptr<ICommunicationRequest> self = weak_from_this();
    page->addCallback(HOST_CALLBACK, [self](const platform::data::List& args) {
        if (auto request = self.lock()) request->externalCallBack(RequestHelper::messageOf(args));
        return Value();
    });
    _ownCallback = true;
}

void AbstractCommunicationRequest::giveUpPlayerFunction() {
    // The restore flag is raised only by a request that had taken the function, and it stays
    // readable after destroy().
    if (!_ownCallback) return;
    _ownCallback = false;
    _needsRestoreGlobalCallback = true;
}

void AbstractCommunicationRequest::armExpiry() {
    // Clears a pending timer first, so a request never has two running.
    stopExpiry();
    const IConfiguration* config = configuration();
    const int64_t delay = config ? int64_t(config->callbackExpirationTime()) : 0;
    _timerQueue = &platform::runtime::LoopQueue::main();
    std::weak_ptr<ICommunicationRequest> self = weak_from_this();
    _timer = _timerQueue->setTimeout(delay, [this, self] {
        // Tested before the captured this is touched: a freed request is left alone, and a live
        // one is held until onExpired() returns.
        auto keep = self.lock();
        if (!keep) return;
        // The timer has fired, so its token is cleared first; onExpired() may then arm a new one.
        _timer = 0;
        onExpired();
    });
}

void AbstractCommunicationRequest::stopExpiry() {
    if (_timer && _timerQueue) _timerQueue->clearTimer(_timer);
    _timer = 0;
}

void AbstractCommunicationRequest::complete() {
    if (_completed) return;
    // Set before the callbacks below run, so a completion they trigger returns at the check above.
    _completed = true;
    // The manager drops its reference while the completion event runs.
    auto keep = shared_from_this();
    stopExpiry();
    giveUpPlayerFunction();
    if (_onCompleted) {
        // Called through a copy, because the callback may clear or replace _onCompleted while it
        // runs, for instance through destroy().
        CompletedCallback callback = _onCompleted;
        callback(*this);
    }
    RequestEvent event(RequestEvent::ON_COMPLETED_REQUEST);
    dispatchEvent(event);
    destroy();
}

void AbstractCommunicationRequest::postWhen(bool (IConfiguration::*featureOn)() const) {
    const IConfiguration* config = configuration();
    // A request without a manager has no configuration and counts as switched off.
    if (!config || !(config->*featureOn)()) {
        complete();
        return;
    }
    post();
}

Value AbstractCommunicationRequest::readAnswer(const std::optional<std::string>& message) {
    _responceResult = message ? Value(*message) : Value();
    // An answer "x_result=%7B%22error_code%22%3A3%7D" decodes to {"error_code":3} and sets the
    // error to 3. One that is no JSON object leaves the error as it was, 0 at first, so callers
    // test isMap() before they rely on 0.
    Value payload = RequestHelper::parseCallBack(RequestHelper::payloadOf(message));
    if (payload.isMap()) {
        _responceError = RequestHelper::intOf(payload["error_code"]);
        const Value& text = payload["error_message"];
        _responceErrorMessage = text.isString() ? text.str() : std::string();
    }
    return payload;
}

std::string AbstractCommunicationRequest::toString() const {
    const std::string fields = fieldsText();
    return "[" + _requestId + " callbackId=" + _requestCallbackId + " error=" + std::to_string(_responceError) +
           (_responceErrorMessage.empty() ? "" : " errorMessage=" + _responceErrorMessage) +
           (fields.empty() ? "" : " " + fields) + "]";
}

}  // namespace core::saldor::requests
