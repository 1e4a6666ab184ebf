#pragma once
#include <functional>
#include <memory>

#include "platform/events/EventDispatcher.h"

namespace core::sounds::soundManager::utils {

// A playback's loudness as a tween drives it.
class ILoudness {
public:
    virtual ~ILoudness() = default;
    virtual double loudness() const = 0;
    virtual void setLoudness(double value) = 0;
};

// The animation clock on which sound fades and timers run (never the logic
// tick): loudness tweens and delayed calls, each cancellable.
class ISoundTimeline {
public:
    virtual ~ISoundTimeline() = default;
    // Moves the target's loudness to `to` over `seconds`. The target is held
    // weakly: a target that is gone is never touched.
    virtual void tweenLoudness(const std::shared_ptr<ILoudness>& target, double to, double seconds) = 0;
    virtual void killTweensOf(const ILoudness* target) = 0;
    // Calls `fn` once after `seconds`; the key names it for killDelayedCalls.
    virtual void delayedCall(double seconds, const platform::events::ListenerKey& key, std::function<void()> fn) = 0;
    virtual void killDelayedCalls(const platform::events::ListenerKey& key) = 0;
};

}  // namespace core::sounds::soundManager::utils
