/*
 * Hands out the process's two clocks, one monotonic and one of calendar time, each replaceable
 * through a global pointer that falls back to a system clock while null.
 */
#include "platform/runtime/Clock.h"

#include <chrono>

namespace platform::runtime {
namespace {
IClock* g_clock = nullptr;
IWallClock* g_wall = nullptr;
}  // namespace

int64_t SystemClock::nowMs() const {
    // Fixed by the first call, so times count from about 0 then, not from process start.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

SystemClock& SystemClock::instance() {
    static SystemClock c;
    return c;
}

int64_t SystemWallClock::nowEpochMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

SystemWallClock& SystemWallClock::instance() {
    static SystemWallClock c;
    return c;
}

IClock& clock() { return g_clock ? *g_clock : SystemClock::instance(); }
IWallClock& wallClock() { return g_wall ? *g_wall : SystemWallClock::instance(); }
// The pointer is not owned: the clock must outlive its use here.
void setClock(IClock* c) { g_clock = c; }
void setWallClock(IWallClock* c) { g_wall = c; }

}  // namespace platform::runtime
