#pragma once

namespace platform::scene {

enum class CursorKind { Auto, Arrow, Hand };

// The system pointer. With an SDL window it becomes SDL's system cursor;
// without one the choice is only recorded.
class Cursor {
public:
    static void set(CursorKind kind);
    static CursorKind current();
};

}  // namespace platform::scene
