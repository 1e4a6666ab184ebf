/*
 * Starts the tracking SDK with its standard parts and sends out pending work when the app pauses
 * or quits. initialize() fills in missing settings and factory, builds three components and hands
 * everything to EventsBase, which owns the subsystem. Both flushes do nothing before that, and
 * swallow standard exceptions so that leaving the app is not disturbed.
 */
#include "tavrin/analytics/sdk/Events.h"

#include <chrono>
#include <thread>

#include "platform/runtime/LoopQueue.h"
#include "tavrin/analytics/sdk/impl/DeviceTrackingFactory.h"
#include "tavrin/analytics/sdk/impl/background/AnalyticsTimer.h"
#include "tavrin/analytics/sdk/impl/components/EnvironmentWatcher.h"
#include "tavrin/analytics/sdk/impl/components/EventsFlushWorker.h"
#include "tavrin/analytics/sdk/impl/components/IdleDetectionWorker.h"
#include "tavrin/analytics/sdk/impl/exceptions/AnalyticsException.h"

namespace tavrin::analytics::sdk {

void Events::initialize(std::shared_ptr<const SessionInfo> sessionInfo, platform::data::Value stage,
                        std::shared_ptr<impl::model::InputState> inputState, std::optional<std::string> serverUrl,
                        std::shared_ptr<api::IEnvironment> environment, std::shared_ptr<Settings> settings,
                        std::shared_ptr<api::ITrackingFactory> factory) {
    // Checked before anything is built, so a second start creates no workers or timers.
    if (held()) throw impl::exceptions::AnalyticsException(ERROR_ALREADY_INITIALIZED);
    if (!settings) settings = Settings::Default();
    // Compares addresses: debug is on only when the settings refer to the shared RaiseErrors
    // object itself, not to an equal copy.
    const bool debug = &settings->validationOptions() == &ValidationOptions::RaiseErrors();
    if (!factory)
        factory = std::make_shared<impl::DeviceTrackingFactory>(std::move(serverUrl), std::move(environment),
                                                                std::move(sessionInfo), std::move(stage),
                                                                std::move(inputState), debug);
    std::vector<std::shared_ptr<api::IComponent>> components;
    components.push_back(std::make_shared<impl::components::IdleDetectionWorker>(
        double(settings->idleTimeout()), std::make_unique<impl::background::AnalyticsTimer>()));
    components.push_back(std::make_shared<impl::components::EventsFlushWorker>(settings));
    // The environment must be asked of the factory here, before the factory is moved into
    // EventsBase below.
    components.push_back(std::make_shared<impl::components::EnvironmentWatcher>(
        factory->createEnvironment(), std::make_unique<impl::background::AnalyticsTimer>(),
        utils::TimeSpan(double(uint32_t(settings->environmentCheckTimeout())))));
    EventsBase::initialize(std::move(factory), std::move(settings), std::move(components));
}

void Events::flushNow() {
    if (!held()) return;
    try {
        trackBase().flushNow();
    } catch (const std::exception&) {
    }
}

void Events::flushAtQuit(int64_t maxWaitMs) {
    if (!held()) return;
    impl::TrackingSubsystem* sub = subsystem();
    // A steady clock, so changing the device's time neither shortens nor stretches the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxWaitMs);
    try {
        // The callback returns true to go on waiting. Each round turns the main loop once, so
        // queued work can run, then sleeps 1 ms to spare the processor. The deadline is tested
        // only between turns, so one long turn can overrun it.
        trackBase().flushAtQuit([deadline] {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            platform::runtime::LoopQueue::main().runTurn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        });
    } catch (const std::exception&) {
    }
    // Outside the try block, so drops are reported even when the flush threw.
    sub->reportDrops();
}

}  // namespace tavrin::analytics::sdk
