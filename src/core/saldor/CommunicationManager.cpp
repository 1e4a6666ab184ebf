/*
 * Runs the request traffic between the game and its hosting page. initialize() sends a handshake
 * and, if the protocol is on, a second request, then announces readiness. Requests wait in
 * _requests while the page answers through one global callback, which route() matches to a request
 * by callback id. Completion comes back as an event to onRequestCompleted(), which announces it
 * and drops the request. destroy() ends whatever is still pending and cuts the page off.
 */
#include "core/saldor/CommunicationManager.h"

#include <algorithm>

#include "core/crypto/IEncryptionManager.h"
#include "core/saldor/CommunicationEvent.h"
#include "core/saldor/requests/AbstractCommunicationRequest.h"
#include "core/saldor/requests/GameLoadedRequest.h"
#include "core/saldor/requests/InitializeJSRequest.h"
#include "core/saldor/requests/RequestEvent.h"
#include "core/saldor/requests/RequestHelper.h"
#include "platform/page/PageBridge.h"

namespace core::saldor {

using platform::data::Value;
using requests::AbstractCommunicationRequest;
using requests::RequestEvent;

CommunicationManager::CommunicationManager(uint32_t callbackExpirationTime, const std::string& gameSecret,
                                           const Value& configurationParams, crypto::IEncryptionManager* encryption,
                                           const std::string& supportedLocales, const std::string& defaultLocale)
    : _encryption(encryption) {
    // The locale list must be in place before initializeFrom(), which resolves the page's locale
    // against it.
    _configuration.setSupportedLocales(supportedLocales, defaultLocale);
    _configuration.setGameSecret(gameSecret);
    _configuration.setCallbackExpirationTime(callbackExpirationTime);
    _configuration.initializeFrom(configurationParams);
}

CommunicationManager::~CommunicationManager() { destroy(); }

void CommunicationManager::initialize() {
    if (_destroyed) return;
    if (!platform::page::available()) {
        completeInitialization();
        return;
    }
    if (_inited || _initializing) return;
    _initializing = true;
    auto handshake = std::make_shared<requests::InitializeJSRequest>();
    // The protocol flag is read only when the handshake has completed; with it off,
    // GameLoadedRequest is skipped and the manager is ready at once.
    handshake->setOnCompleted([this](requests::ICommunicationRequest&) {
        if (!_configuration.saldorWithGameProtocol()) {
            completeInitialization();
            return;
        }
        auto loaded = std::make_shared<requests::GameLoadedRequest>();
        loaded->setOnCompleted([this](requests::ICommunicationRequest&) { completeInitialization(); });
        sendInternal(loaded);
    });
    // Sent past sendRequest(), which would drop the handshake because the protocol flag is false
    // by default.
    sendInternal(handshake);
}

void CommunicationManager::completeInitialization() {
    // State and router are settled before the event goes out, so a listener already sees inited()
    // as true and can send requests from its handler.
    _initializing = false;
    _inited = true;
    if (platform::page::available()) registerRouter();
    CommunicationEvent event(CommunicationEvent::ON_COMMUNICATION_INITIALIZED);
    dispatchEvent(event);
}

void CommunicationManager::registerRouter() {
    // The callback holds a bare this, which is why destroy() puts an empty one under the same
    // name.
    platform::page::current()->addCallback(AbstractCommunicationRequest::HOST_CALLBACK, [this](const platform::data::List& args) {
        route(requests::RequestHelper::messageOf(args));
        return Value();
    });
}

void CommunicationManager::sendRequest(const RequestPtr& request) {
    if (!request || _destroyed || !_configuration.saldorWithGameProtocol()) return;
    sendInternal(request);
}

void CommunicationManager::sendInternal(const RequestPtr& request) {
    // An own copy keeps the request alive through execute(): it may complete inside that call and
    // be erased from the list, and the caller's reference may itself point into the list.
    RequestPtr keep = request;
    _requests.push_back(keep);
    keep->setCommunicationManager(this);
    // The listener is stored in the request itself, so a strong pointer here would make the
    // request own itself and never be freed.
    std::weak_ptr<requests::ICommunicationRequest> weak = keep;
    keep->addEventListener(RequestEvent::ON_COMPLETED_REQUEST, platform::events::ListenerKey::of(this),
                           [this, weak](platform::events::Event&) {
                               if (auto r = weak.lock()) onRequestCompleted(r);
                           });
    keep->execute();
}

void CommunicationManager::onRequestCompleted(const RequestPtr& request) {
    request->removeListenersOf(this);
    // Done before the event, so that a request sent by a listener can already be answered through
    // the router.
    if (request->isNeedsRestoreGlobalCallback() && platform::page::available()) registerRouter();
    CommunicationEvent event(CommunicationEvent::ON_REQUEST_COMPLETED, Value(request->requestId()));
    dispatchEvent(event);
    // Looked up only after the dispatch: listeners can still find the request by id, and they may
    // change the list, so an earlier iterator could be stale.
    auto it = std::find(_requests.begin(), _requests.end(), request);
    if (it != _requests.end()) _requests.erase(it);
    request->destroy();
}

void CommunicationManager::route(const std::optional<std::string>& message) {
    if (!message || _destroyed) return;
    // "cb7=ok" gives the id "cb7"; without "=" find() returns npos and the whole message is the
    // id.
    const std::string callbackId = message->substr(0, message->find('='));
    for (const auto& request : _requests) {
        if (request->requestCallbackId() == callbackId) {
            // The answer can complete the request and erase it from _requests, so the copy keeps
            // it alive and the loop is left without touching its iterator again.
            RequestPtr keep = request;
            keep->externalCallBack(message);
            return;
        }
    }
}

CommunicationManager::RequestPtr CommunicationManager::getRequestById(const std::string& id) const {
    for (const auto& request : _requests)
        if (request->requestId() == id) return request;
    return nullptr;
}

void CommunicationManager::destroy() {
    if (_destroyed) return;
    // Set first, so a nested call, or the later one from the destructor, returns at once.
    _destroyed = true;
    std::vector<RequestPtr> pending;
    // Walks a private list, since destroying a request may run code that reads or changes
    // _requests. Listeners go first so that no completion comes back here.
    pending.swap(_requests);
    for (const auto& request : pending) {
        request->removeListenersOf(this);
        request->destroy();
    }
    // The page may still call the player: nothing of ours answers it any more.
    if (platform::page::available())
        platform::page::current()->addCallback(AbstractCommunicationRequest::HOST_CALLBACK,
                                               [](const platform::data::List&) { return Value(); });
    removeEventListeners();
}

std::string CommunicationManager::decryptResult(const std::string& text) {
    // Without an encryption service the result is an empty string.
    return _encryption ? _encryption->decrypt(text) : std::string();
}

}  // namespace core::saldor
