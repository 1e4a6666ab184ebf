#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Value.h"

namespace core::saldor {

// What the hosting page tells the game about itself: UI language, the platform
// features that are on, the user, and whether the page speaks the protocol.
// Without a page every field keeps its default.
class IConfiguration {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::saldor::IConfiguration";

    virtual ~IConfiguration() = default;

    // Applies the page keys of a dictionary (a map value; null applies nothing).
    virtual void initializeFrom(const platform::data::Value& dictionary) = 0;

    virtual uint32_t callbackExpirationTime() const = 0;
    virtual void setCallbackExpirationTime(uint32_t ms) = 0;
    virtual const std::string& playId() const = 0;
    virtual void setPlayId(const std::string& value) = 0;
    virtual const std::vector<std::string>& gameEvents() const = 0;
    virtual void setGameEvents(const std::vector<std::string>& events) = 0;
    virtual const std::string& gameSecret() const = 0;
    virtual void setGameSecret(const std::string& secret) = 0;
    virtual bool isShowGameEnd() const = 0;
    virtual void setIsShowGameEnd(bool value) = 0;

    // Flags derived from gameEvents: an entry equal to the word, exactly.
    virtual bool saldorWithRegistration() const = 0;  // "sign_in"
    virtual bool userIsRegistered() const = 0;        // "user"
    virtual bool isStore() const = 0;                 // "store"
    virtual bool isData() const = 0;                  // "data"

    // "ll_CC", e.g. "en_US".
    virtual const std::string& language() const = 0;
    virtual void setLanguage(const std::string& value) = 0;
    virtual const std::optional<std::string>& deviceType() const = 0;
    virtual void setDeviceType(const std::optional<std::string>& value) = 0;
    virtual const std::string& saldorName() const = 0;
    virtual void setSaldorName(const std::string& value) = 0;
    virtual const std::string& userId() const = 0;
    virtual void setUserId(const std::string& value) = 0;
    virtual const std::string& userName() const = 0;
    virtual void setUserName(const std::string& value) = 0;
    virtual const std::optional<std::string>& gameName() const = 0;
    virtual void setGameName(const std::optional<std::string>& value) = 0;
    virtual bool saldorWithGameProtocol() const = 0;
    virtual void setSaldorWithGameProtocol(bool value) = 0;

    // A multi-line listing for debug output; the game secret shows only as set or not.
    virtual std::string toString() const = 0;
};

}  // namespace core::saldor
