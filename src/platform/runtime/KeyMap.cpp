/*
 * Translates SDL key codes by arithmetic for letters, digits and function keys, whose codes run in
 * sequence, and by a switch for the rest.
 */
#include "platform/runtime/KeyMap.h"

#include <SDL.h>

#include "platform/runtime/KeyCodes.h"

namespace platform::runtime {

uint32_t KeyMap::codeFor(int32_t key) {
    // SDL letters are lower-case ASCII, so b (98) becomes 98 - 97 + 65 = 66, 'B'.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint32_t>(key - SDLK_a + 'A');
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint32_t>(key);
    // F3 gives 112 + 2 = 114; KeyCodes.h names only F1, so the others exist just as offsets.
    if (key >= SDLK_F1 && key <= SDLK_F12) return KEY_F1 + static_cast<uint32_t>(key - SDLK_F1);
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KEY_BACK;
        case SDLK_MENU: return KEY_MENU;
        case SDLK_BACKSPACE: return KEY_BACKSPACE;
        case SDLK_TAB: return KEY_TAB;
        // Left and right modifiers, and both Enter keys, share one code.
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KEY_ENTER;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return KEY_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return KEY_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return KEY_ALTERNATE;
        case SDLK_SPACE: return KEY_SPACE;
        case SDLK_PAGEUP: return KEY_PAGE_UP;
        case SDLK_PAGEDOWN: return KEY_PAGE_DOWN;
        case SDLK_END: return KEY_END;
        case SDLK_HOME: return KEY_HOME;
        case SDLK_LEFT: return KEY_LEFT;
        case SDLK_UP: return KEY_UP;
        case SDLK_RIGHT: return KEY_RIGHT;
        case SDLK_DOWN: return KEY_DOWN;
        case SDLK_DELETE: return KEY_DELETE;
        default: return 0;
    }
}

}  // namespace platform::runtime
