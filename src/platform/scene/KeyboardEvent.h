#pragma once
#include <cstdint>
#include <string_view>

#include "platform/events/Event.h"

namespace platform::scene {

// "keyDown" / "keyUp" on the stage, with the key code (Escape and the Back
// key: 27). A listener that handles the key calls preventDefault, so that the
// runtime does not act on it.
class KeyboardEvent : public events::Event {
public:
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";

    KeyboardEvent(std::string_view type, uint32_t keyCode, uint32_t charCode = 0)
        : events::Event(type, false), _keyCode(keyCode), _charCode(charCode) {}

    uint32_t keyCode() const { return _keyCode; }
    uint32_t charCode() const { return _charCode; }
    void preventDefault() { _defaultPrevented = true; }
    bool isDefaultPrevented() const { return _defaultPrevented; }

private:
    uint32_t _keyCode;
    uint32_t _charCode;
    bool _defaultPrevented = false;
};

}  // namespace platform::scene
