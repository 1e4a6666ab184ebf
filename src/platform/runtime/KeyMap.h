#pragma once
#include <cstdint>

namespace platform::runtime {

// Maps SDL key codes to the game's key codes (KeyCodes.h). Escape and the
// Android Back key both give KEY_BACK. Keys the game has no code for give 0.
class KeyMap {
public:
    static uint32_t codeFor(int32_t sdlKeycode);
};

}  // namespace platform::runtime
