/*
 * Declares the one place where the tracking SDK reads and changes the state of the run. Device
 * facts and the application's ids are read-only here, while counters, session id, offline flag,
 * silent mode and gameplay contexts have setters. QueueWorker depends on the offline flag: it
 * reads it before sending and writes it from the server's answers.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tavrin/analytics/sdk/GamePlayContext.h"
#include "tavrin/analytics/sdk/impl/model/InputState.h"
#include "tavrin/analytics/sdk/impl/model/ScreenOrientation.h"
#include "tavrin/analytics/sdk/impl/model/WindowState.h"

namespace tavrin::analytics::sdk::api {

// What the tracking SDK knows of the device and the run: the ids of every
// event, counters, the offline flag, gameplays and device facts.
class IEnvironment {
public:
    using Text = std::optional<std::string>;
    virtual ~IEnvironment() = default;

    virtual const impl::model::WindowState& windowState() = 0;
    virtual std::shared_ptr<impl::model::InputState> inputState() const = 0;
    virtual const impl::model::ScreenOrientation& screenOrientation() const = 0;
    virtual std::string os() const = 0;
    virtual std::string screenResolution() const = 0;
    virtual std::string language() const = 0;
    virtual const std::string& userId() const = 0;
    virtual std::string player() const = 0;
    virtual bool isOffline() const = 0;
    // QueueWorker::setOffline compares the old value with the new one to notice the return of the
    // connection; a write made elsewhere bypasses that check and its online callback.
    virtual void setIsOffline(bool offline) = 0;
    virtual const std::string& appVersion() const = 0;
    virtual const std::string& SDK() const = 0;
    virtual const std::string& deviceId() const = 0;
    // "" before the first gameplay of a run, none once the current one ended.
    virtual const Text& gamePlayId() const = 0;
    virtual void setGamePlayContext(std::shared_ptr<GamePlayContext> context) = 0;
    // Takes an optional id, so the result of gamePlayId() can be passed on as it is, none
    // included.
    virtual std::shared_ptr<GamePlayContext> getGamePlayContext(const Text& gamePlayId) const = 0;
    virtual void clearGamePlayContext(const Text& gamePlayId) = 0;
    virtual int32_t eventNumber() const = 0;
    virtual void setEventNumber(int32_t n) = 0;
    virtual const std::string& appId() const = 0;
    virtual int32_t stepNumber() const = 0;
    virtual void setStepNumber(int32_t n) = 0;
    // Copied with appId() into a message when it is sent, not when it is queued.
    virtual const std::string& hostId() const = 0;
    virtual const std::string& appInstanceId() const = 0;
    virtual const std::string& sessionId() const = 0;
    virtual void setSessionId(std::string id) = 0;
    virtual bool silentMode() const = 0;
    virtual void setSilentMode(bool on) = 0;
};

}  // namespace tavrin::analytics::sdk::api
