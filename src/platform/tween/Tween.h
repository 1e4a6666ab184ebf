#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween/Ease.h"
#include "platform/tween/IAnimatable.h"
#include "platform/tween/TweenTarget.h"

namespace platform::tween {

class Juggler;

// Moves numeric properties of one target from their values at the tween's start
// (after its delay) to the given end values over a duration, along an ease.
class Tween : public IAnimatable, public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    Tween(TweenTarget target, double duration, std::string_view ease = Ease::DEFAULT);

    // A named property of an ITweenable target; throws std::invalid_argument
    // "Tween target has no property: <name>" when the target lacks it.
    Tween& animate(std::string_view property, double endValue);
    // Any numeric property through its getter and setter.
    Tween& animate(std::function<double()> getter, std::function<void(double)> setter, double endValue);

    Tween& setDelay(double seconds);
    Tween& setEase(std::string_view name);
    Tween& setEase(EaseFunction fn);
    // Total number of runs (1 by default; 0 repeats without end).
    Tween& setRepeatCount(int count);
    Tween& setRepeatDelay(double seconds);
    // With repeats, every second run goes backwards.
    Tween& setReverse(bool reverse);
    Tween& onStart(Callback fn);
    Tween& onUpdate(Callback fn);
    Tween& onRepeat(Callback fn);
    Tween& onComplete(Callback fn);
    // Tweens handed to the juggler when this one completes.
    Tween& chain(std::shared_ptr<Tween> next);

    void advanceTime(double seconds) override;

    const TweenTarget& target() const { return _target; }
    double duration() const { return _duration; }
    double delay() const { return _delay; }
    double currentTime() const { return _elapsed; }
    bool isComplete() const { return _complete; }
    bool isKilled() const { return _killed; }
    int repeatCount() const { return _repeatCount; }
    // Stops the tween for good: it never updates or calls back again.
    void kill() { _killed = true; }

private:
    friend class Juggler;
    struct Property {
        std::string name;
        std::function<double()> getter;
        std::function<void(double)> setter;
        double start = 0;
        double end = 0;
    };
    void start();
    void apply(double ratio);

    TweenTarget _target;
    double _duration;
    double _delay = 0;
    double _repeatDelay = 0;
    double _elapsed = 0;  // time into the current run; negative while delayed
    bool _started = false;
    bool _complete = false;
    bool _killed = false;
    bool _reverse = false;
    bool _backwards = false;
    int _repeatCount = 1;
    EaseFunction _ease;
    std::vector<Property> _properties;
    Callback _onStart, _onUpdate, _onRepeat, _onComplete;
    std::vector<std::shared_ptr<Tween>> _next;
    Juggler* _juggler = nullptr;
};

}  // namespace platform::tween
