/*
 * Keeps the run's single tracking subsystem in one static slot that every method reaches through
 * held(). initialize() fills it once; the environment and manager getters throw while it is empty,
 * whereas subsystem() returns null.
 */
#include "tavrin/analytics/sdk/EventsBase.h"

#include "tavrin/analytics/sdk/impl/exceptions/AnalyticsException.h"

namespace tavrin::analytics::sdk {

// Returns a reference to the slot itself, so initialize() can fill it and reset() can empty it.
// The static is created on first use.
std::unique_ptr<impl::TrackingSubsystem>& EventsBase::held() {
    static std::unique_ptr<impl::TrackingSubsystem> subsystem;
    return subsystem;
}

void EventsBase::initialize(std::shared_ptr<api::ITrackingFactory> factory, std::shared_ptr<Settings> settings,
                            std::vector<std::shared_ptr<api::IComponent>> components) {
    if (held()) throw impl::exceptions::AnalyticsException(ERROR_ALREADY_INITIALIZED);
    // Stored before it initialises: a failed start is not retried.
    held() = std::make_unique<impl::TrackingSubsystem>();
    held()->initialize(std::move(factory), std::move(settings), std::move(components));
}

const std::shared_ptr<api::IEnvironment>& EventsBase::environment() {
    if (!held()) throw impl::exceptions::AnalyticsException(ERROR_NOT_INITIALIZED);
    return held()->environment();
}

impl::TrackingManager& EventsBase::trackBase() {
    if (!held()) throw impl::exceptions::AnalyticsException(ERROR_NOT_INITIALIZED);
    return held()->trackingManager();
}

bool EventsBase::isInitialized() { return held() != nullptr; }

impl::TrackingSubsystem* EventsBase::subsystem() { return held().get(); }

// Emptying the slot destroys the subsystem and lets initialize() run again; references obtained
// earlier from trackBase() must not be used afterwards.
void EventsBase::reset() { held().reset(); }

}  // namespace tavrin::analytics::sdk
