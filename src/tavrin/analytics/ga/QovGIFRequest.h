#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/net/HttpRequest.h"

namespace tavrin::analytics::ga {

// One web-analytics hit: a GET of the collect URL with the hit's fields as
// query variables. Its outcome goes to the listeners: "complete" (a 2xx
// answer), "ioError" (no answer or another status) or "securityError" (TLS).
class QovGIFRequest : public platform::events::EventDispatcher {
public:
    QovGIFRequest() = default;
    ~QovGIFRequest() override;

    void send(const std::string& collectUrl, const platform::net::HttpFields& fields);
    size_t inFlight() const { return _inFlight; }

private:
    size_t _inFlight = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavrin::analytics::ga
