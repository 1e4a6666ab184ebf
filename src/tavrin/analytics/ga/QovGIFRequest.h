#pragma once
#include <memory>

#include "platform/events/EventDispatcher.h"
#include "tavrin/analytics/ga/web/GIFRequest.h"

namespace tavrin::analytics::ga {

// The tracker's hit request: it passes the outcome of each load on to its own
// listeners as "complete", "ioError" or "securityError" (data {t, status}),
// after the request has handled it, and writes a completed hit to the info log.
class QovGIFRequest : public web::GIFRequest, public platform::events::EventDispatcher {
public:
    QovGIFRequest(std::shared_ptr<web::Configuration> config, std::shared_ptr<web::DebugConfiguration> debug,
                  std::shared_ptr<web::Buffer> buffer, std::shared_ptr<web::Environment> environment);

    const std::shared_ptr<web::Configuration>& config() const { return _config; }
    const std::shared_ptr<web::DebugConfiguration>& debug() const { return _debug; }
    const std::shared_ptr<web::Buffer>& buffer() const { return _buffer; }
    const std::shared_ptr<web::Environment>& environment() const { return _environment; }

protected:
    void onSecurityError(platform::events::Event& event) override;
    void onIOError(platform::events::Event& event) override;
    void onComplete(platform::events::Event& event) override;
};

}  // namespace tavrin::analytics::ga
