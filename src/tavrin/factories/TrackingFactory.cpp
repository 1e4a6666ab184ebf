/*
 * Supplies the multi-provider event sender on top of the device factory, which is set up from the
 * telemetry settings. The sender is built on the first request, kept in _eventSender and wrapped
 * in a logger when debugging is on.
 */
#include "tavrin/factories/TrackingFactory.h"

#include "tavrin/analytics/DeviceMultipleProvidersSender.h"
#include "tavrin/analytics/sdk/impl/logging/DebugEventLogger.h"

namespace tavrin::factories {

namespace {
const analytics::TAInfo& ta(const std::shared_ptr<const analytics::AnalyticConfiguration>& c) {
    if (!c || !c->taInfo()) throw std::invalid_argument("the analytics configuration has no telemetry settings");
    return *c->taInfo();
}
}  // namespace

// The base is built before _conf, so configuration is still intact while ta() reads it. The last
// base argument compares addresses: only the RaiseErrors() object itself counts, not an equal
// copy.
TrackingFactory::TrackingFactory(std::shared_ptr<const analytics::AnalyticConfiguration> configuration,
                                 std::shared_ptr<const analytics::sdk::SessionInfo> sessionInfo)
    : DeviceTrackingFactory(ta(configuration).tavrinServerUrl(), nullptr, std::move(sessionInfo), ta(configuration).stage(),
                            ta(configuration).inputState(),
                            &ta(configuration).validationOptions() == &analytics::sdk::ValidationOptions::RaiseErrors()),
      _conf(std::move(configuration)) {}

std::shared_ptr<analytics::sdk::api::IEventSender> TrackingFactory::createEventSender() {
    if (!_eventSender) _eventSender = std::make_shared<analytics::DeviceMultipleProvidersSender>(_conf, DEFAULT_SERVER_URL());
    // The cast keeps repeated calls from stacking loggers. If _isDebug is turned on after the
    // first call, the existing sender is wrapped on the next one.
    if (_isDebug && !dynamic_cast<analytics::sdk::impl::logging::DebugEventLogger*>(_eventSender.get()))
        _eventSender = std::make_shared<analytics::sdk::impl::logging::DebugEventLogger>(createFileSystem(), LOG_FILE, _eventSender);
    return _eventSender;
}

}  // namespace tavrin::factories
