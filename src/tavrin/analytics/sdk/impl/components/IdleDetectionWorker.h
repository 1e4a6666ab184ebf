#pragma once
#include <memory>

#include "tavrin/analytics/sdk/api/IComponent.h"
#include "tavrin/analytics/sdk/api/IDisposable.h"
#include "tavrin/analytics/sdk/api/ITimer.h"

namespace tavrin::analytics::sdk::impl::components {

// Every 5 s: when more than the idle timeout has passed since the last event
// was built, sends "Idle" with "IdleTimeout" in seconds. A timeout of 0 turns
// it off.
class IdleDetectionWorker : public api::IComponent, public api::IDisposable {
public:
    static constexpr const char* EVENT_NAME = "Idle";
    static constexpr double CHECK_PERIOD_MS = 5000;

    IdleDetectionWorker(double idleTimeoutMs, std::unique_ptr<api::ITimer> timer);
    void initialize(TrackingManager& trackingManager) override;
    void dispose() override;
    void check();

private:
    utils::TimeSpan _idleTimeout;
    utils::TimeSpan _checkPeriod;
    std::unique_ptr<api::ITimer> _timer;
    TrackingManager* _trackingManager = nullptr;
};

}  // namespace tavrin::analytics::sdk::impl::components
