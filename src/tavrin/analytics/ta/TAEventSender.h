#pragma once
#include "tavrin/analytics/sdk/impl/HttpEventSender.h"

namespace tavrin::analytics::ta {

// The own telemetry sender: the telemetry protocol to the configured base
// address, whatever an event's importance.
class TAEventSender : public sdk::impl::HttpEventSender {
public:
    using HttpEventSender::HttpEventSender;

protected:
    std::string logName() const override { return "--- TA sender"; }
};

}  // namespace tavrin::analytics::ta
