#pragma once
#include <memory>
#include <vector>

#include "tavrin/analytics/sdk/Settings.h"
#include "tavrin/analytics/sdk/api/IComponent.h"
#include "tavrin/analytics/sdk/api/ITrackingFactory.h"
#include "tavrin/analytics/sdk/impl/TrackingSubsystem.h"

namespace tavrin::analytics::sdk {

// Holds the one tracking subsystem of the run.
class EventsBase {
public:
    static constexpr const char* ERROR_ALREADY_INITIALIZED = "Analytics is already initialized.";
    static constexpr const char* ERROR_NOT_INITIALIZED = "Analytics is not initialized. Call Events.initialize at first.";

    static void initialize(std::shared_ptr<api::ITrackingFactory> factory, std::shared_ptr<Settings> settings = nullptr,
                           std::vector<std::shared_ptr<api::IComponent>> components = {});
    static const std::shared_ptr<api::IEnvironment>& environment();
    static impl::TrackingManager& trackBase();
    static bool isInitialized();
    // The subsystem, or null before initialize.
    static impl::TrackingSubsystem* subsystem();
    void destroy() {}

    // Ends the run's subsystem, timers and all (tests only; the app never stops it).
    static void reset();

protected:
    static std::unique_ptr<impl::TrackingSubsystem>& held();
};

}  // namespace tavrin::analytics::sdk
