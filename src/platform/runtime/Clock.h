#pragma once
#include <cstdint>

namespace platform::runtime {

// Monotonic milliseconds (since an arbitrary start).
class IClock {
public:
    virtual ~IClock() = default;
    virtual int64_t nowMs() const = 0;
};

// Milliseconds since the Unix epoch.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    virtual int64_t nowEpochMs() const = 0;
};

class SystemClock final : public IClock {
public:
    int64_t nowMs() const override;
    static SystemClock& instance();
};

class SystemWallClock final : public IWallClock {
public:
    int64_t nowEpochMs() const override;
    static SystemWallClock& instance();
};

// A clock that moves only when told to; serves both roles in tests.
class ManualClock final : public IClock, public IWallClock {
public:
    explicit ManualClock(int64_t startMs = 0, int64_t epochStartMs = 1'700'000'000'000) : _now(startMs), _epoch(epochStartMs) {}
    int64_t nowMs() const override { return _now; }
    int64_t nowEpochMs() const override { return _epoch + _now; }
    void advance(int64_t ms) { _now += ms; }
    void set(int64_t ms) { _now = ms; }
    void setEpoch(int64_t epochMs) { _epoch = epochMs - _now; }

private:
    int64_t _now;
    int64_t _epoch;
};

// A clock that moves by whole frames of 1000/60 ms (rounded down to the
// millisecond), so that scripted runs repeat exactly.
class FrameClock final : public IClock {
public:
    static constexpr double FRAME_MS = 1000.0 / 60.0;
    int64_t nowMs() const override { return int64_t(double(_frames) * FRAME_MS); }
    void advanceFrame() { ++_frames; }
    int64_t frames() const { return _frames; }

private:
    int64_t _frames = 0;
};

// The clocks the process uses; tests may swap in their own (nullptr restores).
IClock& clock();
IWallClock& wallClock();
void setClock(IClock* c);
void setWallClock(IWallClock* c);

}  // namespace platform::runtime
