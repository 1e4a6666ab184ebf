#pragma once
#include "core/analytic/AbstractAnalyticManager.h"

namespace tavrin {

// The real facade: its initialize also starts the tracking SDK, whose
// messages go through the multi-provider sender.
class AnalyticManager : public core::analytic::AbstractAnalyticManager {
public:
    // Throws std::invalid_argument without a configuration or its telemetry
    // settings, and the SDK's "Analytics is already initialized." the second time.
    void initialize(std::shared_ptr<const analytics::AnalyticConfiguration> configuration) override;
};

}  // namespace tavrin
