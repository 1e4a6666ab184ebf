/*
 * Remembers the chosen pointer kind and, while SDL's video system is running, shows the matching
 * system cursor, with Auto shown as the arrow; each of the two cursors is created on first need
 * and then reused.
 */
#include "platform/scene/Cursor.h"

#include <SDL.h>

namespace platform::scene {
namespace {
CursorKind g_kind = CursorKind::Auto;
SDL_Cursor* g_hand = nullptr;
SDL_Cursor* g_arrow = nullptr;
}  // namespace

void Cursor::set(CursorKind kind) {
    if (kind == g_kind) return;
    g_kind = kind;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (kind == CursorKind::Auto) kind = CursorKind::Arrow;
    SDL_Cursor*& c = kind == CursorKind::Hand ? g_hand : g_arrow;
    if (!c) c = SDL_CreateSystemCursor(kind == CursorKind::Hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    if (c) SDL_SetCursor(c);
}

CursorKind Cursor::current() { return g_kind; }

}  // namespace platform::scene
