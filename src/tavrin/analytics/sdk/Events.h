#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/data/Value.h"
#include "tavrin/analytics/sdk/EventsBase.h"
#include "tavrin/analytics/sdk/SessionInfo.h"
#include "tavrin/analytics/sdk/impl/model/InputState.h"

namespace tavrin::analytics::sdk {

// The tracking SDK's entry: started once per run, then reached through track().
class Events : public EventsBase {
public:
    // Builds a DeviceTrackingFactory when none is given (serverUrl and
    // environment serve only then), the idle, flush and environment-watch
    // components, and starts the subsystem. Throws "Analytics is already
    // initialized." the second time.
    static void initialize(std::shared_ptr<const SessionInfo> sessionInfo, platform::data::Value stage,
                           std::shared_ptr<impl::model::InputState> inputState,
                           std::optional<std::string> serverUrl = std::nullopt,
                           std::shared_ptr<api::IEnvironment> environment = nullptr,
                           std::shared_ptr<Settings> settings = nullptr,
                           std::shared_ptr<api::ITrackingFactory> factory = nullptr);
    static impl::TrackingManager& track() { return trackBase(); }

    // The app was sent to the background: pending work runs and the queue is
    // sent, unless a send or the offline wait runs. Nothing before initialize.
    static void flushNow();
    // The app quits: pending work runs, what is queued or due for a re-send is
    // sent whatever the offline wait, and answers are awaited for at most
    // `maxWaitMs` of real time while the main loop turns; the rest stays on disk.
    static void flushAtQuit(int64_t maxWaitMs = QUIT_WAIT_MS);
    static constexpr int64_t QUIT_WAIT_MS = 2000;
};

}  // namespace tavrin::analytics::sdk
