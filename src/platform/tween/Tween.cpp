/*
 * Moves properties from the values read at the start towards their end values. One signed time,
 * _elapsed, serves for both waiting and running: below 0 the tween waits, from 0 on it is inside a
 * run. advanceTime calls start once, then apply, then the callbacks, and loops when a long step
 * covers several repeats. Callbacks and setters may kill the tween or free its target, so both are
 * checked again after them.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <stdexcept>

#include "platform/tween/Juggler.h"

namespace platform::tween {

Tween::Tween(TweenTarget target, double duration, std::string_view ease)
    : _target(std::move(target)), _duration(std::max(0.0, duration)), _ease(Ease::byName(ease)) {}

Tween& Tween::animate(std::string_view property, double endValue) {
    ITweenable* t = _target.tweenable;
    double probe = 0;
    if (!t || !t->tweenGet(property, probe))
        throw std::invalid_argument("Tween target has no property: " + std::string(property));
    std::string name(property);
    // These functions hold the raw target pointer. A target given as a shared pointer is checked
    // for expiry before use; one given as a raw pointer has no guard, so its tweens must be killed
    // before it is destroyed.
    return animate([t, name] {
        double v = 0;
        t->tweenGet(name, v);
        return v;
    },
                   [t, name](double v) { t->tweenSet(name, v); }, endValue);
}

Tween& Tween::animate(std::function<double()> getter, std::function<void(double)> setter, double endValue) {
    Property p;
    p.getter = std::move(getter);
    p.setter = std::move(setter);
    p.end = endValue;
    _properties.push_back(std::move(p));
    return *this;
}

Tween& Tween::setDelay(double seconds) {
    // The delay only moves the start while the tween has not begun.
    if (!_started) {
        // Keeps the time already waited: with a delay of 2 and 0.5 s passed, _elapsed is -1.5, and
        // a new delay of 3 makes it -2.5.
        _elapsed = _elapsed + _delay - seconds;
        _delay = seconds;
    }
    return *this;
}
Tween& Tween::setEase(std::string_view name) {
    _ease = Ease::byName(name);
    return *this;
}
Tween& Tween::setEase(EaseFunction fn) {
    _ease = std::move(fn);
    return *this;
}
Tween& Tween::setRepeatCount(int count) {
    _repeatCount = std::max(0, count);
    return *this;
}
Tween& Tween::setRepeatDelay(double seconds) {
    _repeatDelay = seconds;
    return *this;
}
Tween& Tween::setReverse(bool reverse) {
    _reverse = reverse;
    return *this;
}
Tween& Tween::onStart(Callback fn) {
    _onStart = std::move(fn);
    return *this;
}
Tween& Tween::onUpdate(Callback fn) {
    _onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::onRepeat(Callback fn) {
    _onRepeat = std::move(fn);
    return *this;
}
Tween& Tween::onComplete(Callback fn) {
    _onComplete = std::move(fn);
    return *this;
}
Tween& Tween::chain(std::shared_ptr<Tween> next) {
    if (next) _next.push_back(std::move(next));
    return *this;
}

void Tween::start() {
    _started = true;
    // Start values are read once, so repeats run from the same values and do not build on the last
    // result.
    for (auto& p : _properties) p.start = p.getter();
    if (_onStart) _onStart();
}

void Tween::apply(double ratio) {
    double r = _backwards ? 1.0 - ratio : ratio;
    // The ends bypass the ease, so a finished run lands on 1, or on 0 when backwards, whatever the
    // curve returns there.
    double eased = r >= 1.0 ? 1.0 : (r <= 0.0 ? 0.0 : _ease(r));
    for (auto& p : _properties) {
        if (_killed || _target.expired()) return;
        p.setter(p.start + (p.end - p.start) * eased);
    }
}

void Tween::advanceTime(double seconds) {
    if (_complete || _killed || _target.expired()) return;
    auto self = weak_from_this().lock();  // a callback may drop the last reference
    _elapsed += seconds;
    // One pass per run the step reaches (a long step may hold many repeats).
    for (;;) {
        if (_elapsed < 0) return;  // still waiting for the (repeat) delay
        if (!_started) {
            start();
            if (_killed) return;
        }
        bool ends = _duration <= 0 || _elapsed >= _duration - TIME_TOLERANCE;
        double ratio = ends ? 1.0 : std::max(0.0, _elapsed) / _duration;
        apply(ratio);
        if (_killed || _target.expired()) return;
        if (_onUpdate) _onUpdate();
        if (_killed || !ends) return;
        // The count holds the runs left and stops at 1, because 0 means endless.
        if (_repeatCount == 0 || _repeatCount > 1) {
            if (_repeatCount > 1) --_repeatCount;
            double leftover = _elapsed - _duration;
            if (_reverse) _backwards = !_backwards;
            _elapsed = -_repeatDelay;
            if (_onRepeat) _onRepeat();
            // A tween of zero duration makes one run per advance; without this check an endless
            // one could loop here for good.
            if (_killed || _target.expired() || _duration <= 0 || leftover <= 0) return;
            // With duration 1, repeat delay 0.5 and a step of 3.2, the first run leaves 2.2, the
            // second starts at 1.7 and leaves 0.7, and the third stands at 0.2.
            _elapsed += leftover;
            continue;
        }
        _complete = true;
        if (_onComplete) _onComplete();
        // A kill inside onComplete also keeps the chained tweens from being added.
        if (_juggler && !_killed)
            for (auto& n : _next) _juggler->add(n);
        return;
    }
}

}  // namespace platform::tween
