/*
 * Builds the device versions of the tracking parts and keeps each one, so that later calls share
 * it. The environment is settled in the constructor; file system, sender and dispatcher are made
 * on first need. In debug mode the sender is wrapped in a logger that writes through the same file
 * system.
 */
#include "tavrin/analytics/sdk/impl/DeviceTrackingFactory.h"

#include "tavrin/analytics/sdk/impl/HttpEventSender.h"
#include "tavrin/analytics/sdk/impl/background/BackgroundWorker.h"
#include "tavrin/analytics/sdk/impl/environment/DeviceEnvironment.h"
#include "tavrin/analytics/sdk/impl/filesystem/DeviceFileSystem.h"
#include "tavrin/analytics/sdk/impl/logging/DebugEventLogger.h"

namespace tavrin::analytics::sdk::impl {

namespace {
std::string& defaultServerUrl() {
    // Built on first use, so it exists even when another static initializer sets the URL.
    static std::string url;
    return url;
}
}  // namespace

const std::string& DeviceTrackingFactory::DEFAULT_SERVER_URL() { return defaultServerUrl(); }

void DeviceTrackingFactory::setDefaultServerUrl(std::string url) { defaultServerUrl() = std::move(url); }

DeviceTrackingFactory::DeviceTrackingFactory(std::optional<std::string> serverUri,
                                             std::shared_ptr<api::IEnvironment> environment,
                                             std::shared_ptr<const SessionInfo> sessionInfo, platform::data::Value stage,
                                             std::shared_ptr<model::InputState> inputState, bool isDebug)
    : _serverUrl(std::move(serverUri)),
      _isDebug(isDebug),
      _sessionInfo(std::move(sessionInfo)),
      _stage(std::move(stage)),
      _inputState(std::move(inputState)),
      _environment(std::move(environment)) {
    // Runs in the body because deviceFileSystem() stores into _fileSystem, which must be
    // constructed by then. An environment passed in is kept, and the file system then waits for
    // its first request.
    if (!_environment)
        _environment = std::make_shared<environment::DeviceEnvironment>(_sessionInfo, _stage, _inputState, deviceFileSystem());
}

std::shared_ptr<filesystem::DeviceFileSystem> DeviceTrackingFactory::deviceFileSystem() {
    if (!_fileSystem) _fileSystem = std::make_shared<filesystem::DeviceFileSystem>(std::string(WORKING_PATH));
    return _fileSystem;
}

std::shared_ptr<api::IFileSystem> DeviceTrackingFactory::createFileSystem() { return deviceFileSystem(); }

std::shared_ptr<api::IEventSender> DeviceTrackingFactory::createEventSender() {
    // The default URL is copied here once; a later setDefaultServerUrl does not reach a sender
    // that exists already.
    if (!_eventSender) _eventSender = std::make_shared<HttpEventSender>(_serverUrl ? *_serverUrl : DEFAULT_SERVER_URL());
    // The cast keeps the logger from being wrapped again: the first debug call makes the HTTP
    // sender and puts the logger around it, the second finds the logger and returns it.
    if (_isDebug && !dynamic_cast<logging::DebugEventLogger*>(_eventSender.get()))
        _eventSender = std::make_shared<logging::DebugEventLogger>(createFileSystem(), LOG_FILE, _eventSender);
    return _eventSender;
}

std::shared_ptr<api::IDispatcher> DeviceTrackingFactory::createDispatcher() {
    if (!_dispatcher) _dispatcher = std::make_shared<background::BackgroundWorker>(_isDebug);
    return _dispatcher;
}

}  // namespace tavrin::analytics::sdk::impl
