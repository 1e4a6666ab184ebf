#pragma once
#include <optional>
#include <string>

namespace tavrin::analytics::sdk {

// What identifies the application and the run to the telemetry server.
// A session id left absent makes the environment draw one.
class SessionInfo {
public:
    SessionInfo(std::string appVersion, std::string appId, std::string hostId, std::optional<std::string> sessionId)
        : _appVersion(std::move(appVersion)), _appId(std::move(appId)), _hostId(std::move(hostId)), _sessionId(std::move(sessionId)) {}

    const std::string& appVersion() const { return _appVersion; }
    const std::string& appId() const { return _appId; }
    const std::string& hostId() const { return _hostId; }
    const std::optional<std::string>& sessionId() const { return _sessionId; }

private:
    std::string _appVersion, _appId, _hostId;
    std::optional<std::string> _sessionId;
};

}  // namespace tavrin::analytics::sdk
