#pragma once
#include <cstdint>

namespace platform::runtime {

// Key codes delivered to IRuntimeClient::onKey. They follow the phone runtime's
// keyboard codes: letters are their upper-case ASCII, digits their ASCII.
inline constexpr uint32_t KEY_BACKSPACE = 8;
inline constexpr uint32_t KEY_TAB = 9;
inline constexpr uint32_t KEY_ENTER = 13;
inline constexpr uint32_t KEY_SHIFT = 16;
inline constexpr uint32_t KEY_CONTROL = 17;
inline constexpr uint32_t KEY_ALTERNATE = 18;
inline constexpr uint32_t KEY_ESCAPE = 27;
inline constexpr uint32_t KEY_SPACE = 32;
inline constexpr uint32_t KEY_PAGE_UP = 33;
inline constexpr uint32_t KEY_PAGE_DOWN = 34;
inline constexpr uint32_t KEY_END = 35;
inline constexpr uint32_t KEY_HOME = 36;
inline constexpr uint32_t KEY_LEFT = 37;
inline constexpr uint32_t KEY_UP = 38;
inline constexpr uint32_t KEY_RIGHT = 39;
inline constexpr uint32_t KEY_DOWN = 40;
inline constexpr uint32_t KEY_DELETE = 46;
inline constexpr uint32_t KEY_F1 = 112;
// The Android Back key. On the desktop, Escape is the Back key.
inline constexpr uint32_t KEY_BACK = 16777238;
inline constexpr uint32_t KEY_MENU = 16777234;

}  // namespace platform::runtime
