#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/data/Value.h"
#include "tavrin/analytics/sdk/SessionInfo.h"
#include "tavrin/analytics/sdk/api/ITrackingFactory.h"
#include "tavrin/analytics/sdk/impl/model/InputState.h"

namespace tavrin::analytics::sdk::impl {

namespace background {
class BackgroundWorker;
}
namespace filesystem {
class DeviceFileSystem;
}

// The device parts of the SDK: the environment (made at construction, so
// the id entries are read or written then), the telemetry sender on the
// server URL, the file system on WORKING_PATH of the app's storage folder and
// the background worker.
class DeviceTrackingFactory : public api::ITrackingFactory {
public:
    static constexpr const char* WORKING_PATH = "AnalyticsEvents";
    static constexpr const char* LOG_FILE = "log";

    DeviceTrackingFactory(std::optional<std::string> serverUri, std::shared_ptr<api::IEnvironment> environment,
                          std::shared_ptr<const SessionInfo> sessionInfo, platform::data::Value stage,
                          std::shared_ptr<model::InputState> inputState, bool isDebug = false);

    std::shared_ptr<api::IEventSender> createEventSender() override;
    std::shared_ptr<api::IEnvironment> createEnvironment() override { return _environment; }
    std::shared_ptr<api::IFileSystem> createFileSystem() override;
    std::shared_ptr<api::IDispatcher> createDispatcher() override;

    bool isDebug() const { return _isDebug; }
    const std::optional<std::string>& serverUrl() const { return _serverUrl; }

    // The base URL used where none is configured (a setting; empty by default).
    static const std::string& DEFAULT_SERVER_URL();
    static void setDefaultServerUrl(std::string url);

protected:
    std::shared_ptr<filesystem::DeviceFileSystem> deviceFileSystem();

    std::optional<std::string> _serverUrl;
    std::shared_ptr<api::IEventSender> _eventSender;
    bool _isDebug;

private:
    std::shared_ptr<const SessionInfo> _sessionInfo;
    platform::data::Value _stage;
    std::shared_ptr<model::InputState> _inputState;
    std::shared_ptr<api::IEnvironment> _environment;
    std::shared_ptr<filesystem::DeviceFileSystem> _fileSystem;
    std::shared_ptr<background::BackgroundWorker> _dispatcher;
};

}  // namespace tavrin::analytics::sdk::impl
