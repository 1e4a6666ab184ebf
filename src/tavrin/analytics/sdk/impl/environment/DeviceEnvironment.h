#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/data/Value.h"
#include "tavrin/analytics/sdk/SessionInfo.h"
#include "tavrin/analytics/sdk/api/IEnvironment.h"
#include "tavrin/analytics/sdk/impl/environment/IStageFacts.h"

namespace tavrin::analytics::sdk::impl::filesystem {
class DeviceFileSystem;
}

namespace tavrin::analytics::sdk::impl::environment {

// The environment of a desktop run. The user and device ids are random
// GUIDs kept in the entries "UserId" and "DeviceId" of the SDK's file system;
// nothing ties them to the host, the account or the hardware. Device facts:
// the operating system from uname, the language from LC_ALL, LC_MESSAGES or
// LANG, the window state and size from the stage: an IStageFacts, or the
// runtime's NativeStage (its size, and the state of the SDL window the game
// draws in: maximized Filled, minimized Snapped, else Window), always upright.
class DeviceEnvironment : public api::IEnvironment {
public:
    static constexpr const char* SDK_VERSION = "1.4.14.0";
    static constexpr const char* SDK_PREFIX = "Device.Analytics.SDK v.";
    static constexpr const char* USER_ID_ENTRY = "UserId";
    static constexpr const char* DEVICE_ID_ENTRY = "DeviceId";

    // `stage`: an IStageFacts reference (or another stage the environment
    // knows), or null. `fileSystem`: where the ids are kept; without one a
    // run makes fresh ids.
    DeviceEnvironment(std::shared_ptr<const SessionInfo> sessionInfo, platform::data::Value stage = {},
                      std::shared_ptr<impl::model::InputState> inputState = nullptr,
                      std::shared_ptr<filesystem::DeviceFileSystem> fileSystem = nullptr);

    const impl::model::WindowState& windowState() override;
    std::shared_ptr<impl::model::InputState> inputState() const override { return _inputState; }
    const impl::model::ScreenOrientation& screenOrientation() const override;
    std::string os() const override;
    std::string screenResolution() const override;
    std::string language() const override;
    const std::string& userId() const override { return _userId; }
    std::string player() const override;
    bool isOffline() const override { return _isOffline; }
    void setIsOffline(bool offline) override { _isOffline = offline; }
    const std::string& appVersion() const override { return _appVersion; }
    void setAppVersion(std::string v) { _appVersion = std::move(v); }
    const std::string& SDK() const override { return _sdk; }
    void setSDK(std::string v) { _sdk = std::move(v); }
    const std::string& deviceId() const override { return _deviceId; }
    const Text& gamePlayId() const override { return _gamePlayId; }
    void setGamePlayContext(std::shared_ptr<GamePlayContext> context) override;
    std::shared_ptr<GamePlayContext> getGamePlayContext(const Text& gamePlayId) const override;
    void clearGamePlayContext(const Text& gamePlayId) override;
    int32_t eventNumber() const override { return _eventNumber; }
    void setEventNumber(int32_t n) override { _eventNumber = n; }
    const std::string& appId() const override { return _appId; }
    int32_t stepNumber() const override { return _stepNumber; }
    void setStepNumber(int32_t n) override { _stepNumber = n; }
    const std::string& hostId() const override { return _hostId; }
    const std::string& appInstanceId() const override { return _appInstanceId; }
    const std::string& sessionId() const override { return _sessionId; }
    void setSessionId(std::string id) override { _sessionId = std::move(id); }
    bool silentMode() const override { return _silentMode; }
    void setSilentMode(bool on) override { _silentMode = on; }

    // The language code of a locale text ("de" for "de_DE.UTF-8"); "en" for
    // the C and POSIX locales and an empty text.
    static std::string languageOf(const std::string& locale);
    // An id read back from its entry must look like one (at most 64 of
    // [A-Za-z0-9-]); anything else is made anew.
    static bool plausibleId(const std::string& id);

private:
    std::string loadOrMakeId(const char* entry);
    const IStageFacts* facts() const;

    bool _isOffline = false;
    std::string _sdk;
    std::string _userId;
    std::string _deviceId;
    std::string _appVersion;
    Text _gamePlayId = std::string();
    std::string _appInstanceId;
    std::string _sessionId;
    std::string _appId;
    std::string _hostId;
    int32_t _stepNumber = 0;
    int32_t _eventNumber = 0;
    bool _silentMode = false;
    const impl::model::WindowState* _windowState = nullptr;
    std::shared_ptr<impl::model::InputState> _inputState;
    platform::data::Value _stage;
    std::shared_ptr<filesystem::DeviceFileSystem> _fileSystem;
    std::map<std::string, std::shared_ptr<GamePlayContext>> _contexts;
};

}  // namespace tavrin::analytics::sdk::impl::environment
