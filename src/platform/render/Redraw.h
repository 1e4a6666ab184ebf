#pragma once
#include <cstdint>

namespace platform::render {

// Whether the picture may have changed since the last frame drawn. Everything
// that changes what shows calls changed(): a property of a display object on
// a stage or its place in the tree, a texture's pixels, a text, a particle, a
// mesh, a colour matrix, a lost context, the window's size. The main loop
// draws a frame only while a change is pending (or a screenshot is due), so a
// still screen costs no drawing. A change that shows nothing may bring a frame
// that looks like the last; nothing that shows may change without one.
class Redraw {
public:
    static void changed() { ++s_changes; }
    // Whether something changed since the last frame drawn.
    static bool pending() { return s_changes != s_drawn; }
    // A frame has been drawn: it shows every change so far.
    static void drawn() { s_drawn = s_changes; }

private:
    static inline uint64_t s_changes = 1;
    static inline uint64_t s_drawn = 0;
};

}  // namespace platform::render
