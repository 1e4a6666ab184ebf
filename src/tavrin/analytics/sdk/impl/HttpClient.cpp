/*
 * Carries one telemetry request from load() to a single result event. The platform client reports
 * status, completion or error to handlers set in load(), and these end in finish(), which stores
 * the result and dispatches it. A URL that may not be sent to takes the same path through a posted
 * task.
 */
#include "tavrin/analytics/sdk/impl/HttpClient.h"

#include "platform/net/HttpClient.h"
#include "platform/net/UrlPolicy.h"
#include "platform/runtime/LoopQueue.h"
#include "tavrin/analytics/sdk/impl/HttpTransport.h"

namespace tavrin::analytics::sdk::impl {

HttpClient::HttpClient(std::string url) : _url(std::move(url)) {}

HttpClient::~HttpClient() {
    // Expires the weak reference held by a posted refusal. The network handlers capture a bare
    // this, so a running request has to be cancelled too.
    _alive.reset();
    if (_token) HttpTransport::client().cancel(_token);
}

const char* HttpClient::resultOf(int status) {
    // For example 204 gives "complete", 403 "server_decline", and 302 or 500 "error".
    if (status >= 200 && status < 300) return COMPLETE;
    if (status == BadRequest || status == Forbidden) return SERVER_DECLINE;
    return ERROR;
}

bool HttpClient::sendable(const std::string& url, std::string* why) {
    return platform::net::UrlPolicy::keepsPrivate(url, "the telemetry URL", why);
}

void HttpClient::load(const std::string& body, bool post) {
    _status = 0;
    if (!sendable(_url)) {
        std::weak_ptr<bool> alive = _alive;
        // Posted rather than reported at once, so load() returns before listeners run; the client
        // may be gone by that turn.
        platform::runtime::LoopQueue::main().post([this, alive] {
            if (!alive.expired()) finish(ERROR);
        });
        return;
    }
    platform::net::HttpRequest request;
    request.method = post ? platform::net::HttpRequest::Method::Post : platform::net::HttpRequest::Method::Get;
    request.url = _url;
    request.headers = {{"Content-Type", "application/json"}};
    if (post) request.body = body;
    request.timeoutMs = HttpTransport::timeoutMs();
    // The answer's body is never read: the status alone decides.
    request.maxBodyBytes = 0;
    platform::net::HttpHandlers handlers;
    handlers.onStatus = [this](int status, const platform::net::HttpFields&) { _status = status; };
    handlers.onComplete = [this](const platform::net::HttpResponse& response) {
        _status = response.status;
        finish(resultOf(response.status));
    };
    handlers.onError = [this](const platform::net::HttpError& error) {
        // An error without a status keeps the one onStatus stored: if 200 arrives and the
        // connection then breaks, status() is 200 but the result is "error".
        if (error.status) _status = error.status;
        finish(ERROR);
    };
    _token = HttpTransport::client().send(request, std::move(handlers));
}

void HttpClient::finish(const char* result) {
    // Cleared before the dispatch, so a destructor run afterwards does not cancel a finished
    // request.
    _token = 0;
    _result = result;
    // Listeners may drop this client.
    std::shared_ptr<HttpClient> keep = weak_from_this().lock();
    dispatchEventWith(result, false, platform::data::Value::map({{"status", _status}}));
}

}  // namespace tavrin::analytics::sdk::impl
