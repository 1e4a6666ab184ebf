/*
 * Carries the main loop's settings as plain values, with the step length worked out once from the
 * tick rate.
 */
#pragma once
#include <cstdint>

namespace core::app {

// The fixed-step loop's settings; read-only after construction.
class ApplicationMainLoopParameters {
public:
    // A rate of zero or less gives a skip time of 1000 instead of a division by zero, while
    // ticksPerSecond() still returns the rate as passed. With 60 ticks the skip time is 1000 / 60
    // = 16.
    explicit ApplicationMainLoopParameters(int32_t ticksPerSecond = 30, int32_t maxFrameSkip = 8, bool useSimpleGameLoop = false,
                                           double dtForSimpleGameLoopMode = 33)
        : _ticksPerSecond(ticksPerSecond),
          _skipTime(ticksPerSecond > 0 ? 1000 / ticksPerSecond : 1000),
          _maxFrameSkip(maxFrameSkip),
          _useSimpleGameLoop(useSimpleGameLoop),
          _dtForSimpleGameLoopMode(dtForSimpleGameLoopMode) {}

    int32_t ticksPerSecond() const { return _ticksPerSecond; }
    // 1000 / ticks per second cut to a whole number: 33 for 30 ticks.
    int32_t skipTime() const { return _skipTime; }
    int32_t maxFrameSkip() const { return _maxFrameSkip; }
    bool useSimpleGameLoop() const { return _useSimpleGameLoop; }
    double dtForSimpleGameLoopMode() const { return _dtForSimpleGameLoopMode; }

private:
    int32_t _ticksPerSecond;
    // Computed from the constructor's parameter, not from _ticksPerSecond, so the order of these
    // fields does not affect it.
    int32_t _skipTime;
    int32_t _maxFrameSkip;
    bool _useSimpleGameLoop;
    double _dtForSimpleGameLoopMode;
};

}  // namespace core::app
