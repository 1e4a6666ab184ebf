/*
 * Holds what the periodic flush needs between ticks: shared settings, the manager and its own
 * timer. flushTime is read in initialize, so changing it later does not alter a running timer.
 */
#pragma once
#include <memory>

#include "tavrin/analytics/sdk/Settings.h"
#include "tavrin/analytics/sdk/api/IComponent.h"
#include "tavrin/analytics/sdk/api/IDisposable.h"
#include "tavrin/analytics/sdk/impl/background/AnalyticsTimer.h"

namespace tavrin::analytics::sdk::impl::components {

// Every flushTime ms asks the tracking manager to deliver.
class EventsFlushWorker : public api::IComponent, public api::IDisposable {
public:
    explicit EventsFlushWorker(std::shared_ptr<const Settings> settings) : _settings(std::move(settings)) {}
    void initialize(TrackingManager& trackingManager) override;
    void dispose() override;
    void tick();

private:
    std::shared_ptr<const Settings> _settings;
    // Not owned; set in initialize and must outlive the ticks.
    TrackingManager* _trackingManager = nullptr;
    // Null before initialize and after dispose.
    std::unique_ptr<background::AnalyticsTimer> _timer;
};

}  // namespace tavrin::analytics::sdk::impl::components
