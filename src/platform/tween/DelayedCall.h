#pragma once
#include <functional>

#include "platform/events/EventDispatcher.h"
#include "platform/tween/IAnimatable.h"

namespace platform::tween {

// A function called once after a delay on the animation clock. Its key (owner
// and member, or owner and tag) names the function for killDelayedCallsTo.
class DelayedCall : public IAnimatable {
public:
    DelayedCall(double delay, events::ListenerKey key, std::function<void()> fn)
        : _remaining(delay), _key(key), _fn(std::move(fn)) {}

    // A call with delay 0 runs on the next advance, whatever its length.
    void advanceTime(double seconds) override;

    const events::ListenerKey& key() const { return _key; }
    // Seconds until it falls due (0 or less: due at the next advance).
    double remaining() const { return _remaining; }
    bool isComplete() const { return _done; }
    void kill() { _done = true; }

private:
    double _remaining;
    events::ListenerKey _key;
    std::function<void()> _fn;
    bool _done = false;
};

}  // namespace platform::tween
