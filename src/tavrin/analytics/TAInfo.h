/*
 * Bundles the own telemetry's session, server address and options into one object. The constructor
 * swaps in defaults for absent validation options, settings and input state, so a null argument
 * for those three is not stored as such; the session info and the stage are kept as given. There
 * are no setters, but the settings and the input state stay shared with whoever else holds them,
 * so changes made there show through the getters.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/data/Value.h"
#include "tavrin/analytics/sdk/SessionInfo.h"
#include "tavrin/analytics/sdk/Settings.h"
#include "tavrin/analytics/sdk/ValidationOptions.h"
#include "tavrin/analytics/sdk/impl/model/InputState.h"

namespace tavrin::analytics {

// The own telemetry's settings. Absent validation options give Silent, absent
// settings a fresh Settings::Default(), an absent input state Undefined.
class TAInfo {
public:
    // validationOptions is borrowed and has to outlive this object, while the shared pointers keep
    // their targets alive. Each null test runs before the move in the chosen branch.
    TAInfo(std::shared_ptr<const sdk::SessionInfo> sessionInfo, std::string tavrinServerUrl,
           const sdk::ValidationOptions* validationOptions = nullptr, std::shared_ptr<sdk::Settings> settings = nullptr,
           platform::data::Value stage = {}, std::shared_ptr<sdk::impl::model::InputState> inputState = nullptr)
        : _sessionInfo(std::move(sessionInfo)),
          _tavrinServerUrl(std::move(tavrinServerUrl)),
          _validationOptions(validationOptions ? validationOptions : &sdk::ValidationOptions::Silent()),
          _settings(settings ? std::move(settings) : sdk::Settings::Default()),
          _inputState(inputState ? std::move(inputState) : sdk::impl::model::InputState::Undefined()),
          _stage(std::move(stage)) {}

    const std::shared_ptr<const sdk::SessionInfo>& sessionInfo() const { return _sessionInfo; }
    // The telemetry server's base URL, ending with "/".
    const std::string& tavrinServerUrl() const { return _tavrinServerUrl; }
    const sdk::ValidationOptions& validationOptions() const { return *_validationOptions; }
    const std::shared_ptr<sdk::Settings>& settings() const { return _settings; }
    const std::shared_ptr<sdk::impl::model::InputState>& inputState() const { return _inputState; }
    // The app's native stage (an object reference), or null.
    const platform::data::Value& stage() const { return _stage; }

private:
    std::shared_ptr<const sdk::SessionInfo> _sessionInfo;
    std::string _tavrinServerUrl;
    // Not owned, and non-null after construction, which lets validationOptions() dereference it.
    const sdk::ValidationOptions* _validationOptions;
    std::shared_ptr<sdk::Settings> _settings;
    std::shared_ptr<sdk::impl::model::InputState> _inputState;
    platform::data::Value _stage;
};

}  // namespace tavrin::analytics
