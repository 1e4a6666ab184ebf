/*
 * Keeps one process-wide locator together with the owner that installed it, and passes each cell
 * query on to it, answering NoBoard when there is none.
 */
#include "platform/runtime/BoardCells.h"

namespace platform::runtime {

namespace {
struct Slot {
    const void* owner = nullptr;
    BoardCells::Locator locator;
};
Slot& slot() {
    static Slot s;
    return s;
}
}  // namespace

void BoardCells::install(const void* owner, Locator locator) {
    slot().owner = owner;
    slot().locator = std::move(locator);
}

void BoardCells::uninstall(const void* owner) {
    // A former owner leaving late must not remove its successor's locator.
    if (slot().owner != owner) return;
    slot() = Slot{};
}

BoardCells::Answer BoardCells::locate(int col, int row, float& stageX, float& stageY) {
    auto locator = slot().locator;  // the locator may be replaced while it runs
    return locator ? locator(col, row, stageX, stageY) : Answer::NoBoard;
}

}  // namespace platform::runtime
