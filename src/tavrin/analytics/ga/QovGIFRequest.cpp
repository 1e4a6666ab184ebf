#include "tavrin/analytics/ga/QovGIFRequest.h"

#include "core/common/logger/Logger.h"
#include "platform/events/Event.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/LoopQueue.h"
#include "tavrin/analytics/sdk/impl/HttpClient.h"
#include "tavrin/analytics/sdk/impl/HttpTransport.h"

namespace tavrin::analytics::ga {

using platform::events::Event;

QovGIFRequest::~QovGIFRequest() { _alive.reset(); }

void QovGIFRequest::send(const std::string& collectUrl, const platform::net::HttpFields& fields) {
    std::weak_ptr<bool> alive = _alive;
    ++_inFlight;
    std::string hitType;
    for (const auto& [k, v] : fields)
        if (k == "t") hitType = v;
    auto finish = [this, alive, hitType](std::string_view type, int status) {
        if (alive.expired()) return;
        --_inFlight;
        if (type == Event::COMPLETE)
            core::common::logger::Logger::log("QovGIFRequest sended :: {\"t\":\"" + hitType + "\",\"status\":" +
                                              std::to_string(status) + "}");
        dispatchEventWith(type, false, platform::data::Value::map({{"status", status}}));
    };
    if (!sdk::impl::HttpClient::sendable(collectUrl)) {
        platform::runtime::LoopQueue::main().post([finish] { finish(Event::IO_ERROR, 0); });
        return;
    }
    platform::net::HttpRequest request;
    request.method = platform::net::HttpRequest::Method::Get;
    request.url = collectUrl;
    request.query = fields;
    request.timeoutMs = sdk::impl::HttpTransport::timeoutMs();
    request.maxBodyBytes = size_t(64) << 10;
    platform::net::HttpHandlers handlers;
    handlers.onComplete = [finish](const platform::net::HttpResponse& r) {
        finish(r.status >= 200 && r.status < 300 ? Event::COMPLETE : Event::IO_ERROR, r.status);
    };
    handlers.onError = [finish](const platform::net::HttpError& e) {
        finish(e.kind == platform::net::HttpError::Kind::Security ? Event::SECURITY_ERROR : Event::IO_ERROR, e.status);
    };
    sdk::impl::HttpTransport::client().send(request, std::move(handlers));
}

}  // namespace tavrin::analytics::ga
