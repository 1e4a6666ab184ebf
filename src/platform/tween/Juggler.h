#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"

namespace platform::tween {

// The animation clock: holds tweens, delayed calls and other animatables and
// advances them by the frame's real passed time, at most MAX_STEP at once.
// Objects added during an advance start moving from the next advance. The
// delayed calls that fall due within one advance run in time order (ties in
// the order they were made), each with the clock at its own time.
class Juggler : public IAnimatable {
public:
    Juggler();
    ~Juggler() override;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    // The scene's clock, advanced once per frame by the frame time.
    static Juggler& main();
    // The longest step taken at once (seconds): a longer one (a machine woken
    // from sleep) is cut to it, and the first such cut is logged.
    static constexpr double MAX_STEP = 5;

    void advanceTime(double seconds) override;
    double elapsedTime() const { return _elapsed; }

    // A new tween on this clock (started at the next advance). A tween on an
    // object already disposed does nothing and never completes.
    template <class T>
    std::shared_ptr<Tween> tween(T* target, double duration, std::string_view ease = Ease::DEFAULT) {
        return add(std::make_shared<Tween>(TweenTarget::of(target), duration, ease));
    }
    template <class T>
    std::shared_ptr<Tween> tween(const std::shared_ptr<T>& target, double duration,
                                 std::string_view ease = Ease::DEFAULT) {
        return add(std::make_shared<Tween>(TweenTarget::of(target), duration, ease));
    }
    std::shared_ptr<Tween> add(std::shared_ptr<Tween> tween);
    // Any other animatable (kept until removed).
    void add(std::shared_ptr<IAnimatable> animatable);
    void remove(const IAnimatable* animatable);

    // A call after `delay` seconds; its key names it for killDelayedCallsTo.
    std::shared_ptr<DelayedCall> delayedCall(double delay, events::ListenerKey key, std::function<void()> fn);
    // A call without a name; killed only through the returned object or its owner.
    std::shared_ptr<DelayedCall> delayedCall(double delay, std::function<void()> fn);
    template <class T>
    std::shared_ptr<DelayedCall> delayedCall(double delay, T* owner, void (T::*m)()) {
        return delayedCall(delay, callKey(owner, m), [owner, m] { (owner->*m)(); });
    }

    // Stops every tween of the target; none of their callbacks runs afterwards.
    template <class T>
    void killTweensOf(const T* target) {
        killTweensOfIdentity(TweenTarget::identityOf(target));
    }
    void killTweensOfIdentity(const void* identity);
    template <class T>
    bool isTweening(const T* target) const {
        return isTweeningIdentity(TweenTarget::identityOf(target));
    }
    bool isTweeningIdentity(const void* identity) const;
    // Stops every pending delayed call with this key.
    void killDelayedCallsTo(const events::ListenerKey& key);
    template <class T>
    void killDelayedCallsTo(T* owner, void (T::*m)()) {
        killDelayedCallsTo(callKey(owner, m));
    }
    // The key of a member function of an owner, owner named by its identity.
    template <class T>
    static events::ListenerKey callKey(const T* owner, void (T::*m)()) {
        auto k = events::ListenerKey::member(owner, m);
        k.owner = TweenTarget::identityOf(owner);
        return k;
    }
    // Stops every pending delayed call whose key names this owner.
    void killDelayedCallsOf(const void* owner);
    void purge();

    size_t tweenCount() const;
    size_t delayedCallCount() const;

    // Told by an object that is being disposed: on every juggler its tweens and
    // the delayed calls of its identity stop, so nothing runs on it afterwards.
    static void targetDisposed(const void* identity);

private:
    // Stops the tweens of the identity that wait in the chains of this juggler's tweens.
    void killChainedTweensOfIdentity(const void* identity);

    std::vector<std::shared_ptr<Tween>> _tweens;
    std::vector<std::shared_ptr<DelayedCall>> _calls;
    std::vector<std::shared_ptr<IAnimatable>> _others;
    double _elapsed = 0;
    bool _longStepLogged = false;
};

}  // namespace platform::tween
