#pragma once
#include <memory>
#include <type_traits>

#include "platform/tween/ITweenable.h"

namespace platform::tween {

// Who a tween or delayed call belongs to: the object's identity (its most-derived
// address), its named properties when it has any, and, when it is shared, a weak
// guard so that an object that is gone is never touched.
struct TweenTarget {
    const void* identity = nullptr;
    ITweenable* tweenable = nullptr;
    std::weak_ptr<const void> guard;
    bool guarded = false;

    bool expired() const { return guarded && guard.expired(); }
    // Gone, or disposed (call only while a raw target still lives).
    bool gone() const { return expired() || (tweenable && tweenable->isTweenTargetDisposed()); }

    template <class T>
    static const void* identityOf(const T* p) {
        if constexpr (std::is_polymorphic_v<T>)
            return p ? dynamic_cast<const void*>(p) : nullptr;
        else
            return static_cast<const void*>(p);
    }
    template <class T>
    static TweenTarget of(T* p) {
        TweenTarget t;
        t.identity = identityOf(p);
        if constexpr (std::is_base_of_v<ITweenable, T>) t.tweenable = p;
        return t;
    }
    template <class T>
    static TweenTarget of(const std::shared_ptr<T>& p) {
        TweenTarget t = of(p.get());
        t.guard = std::shared_ptr<const void>(p, static_cast<const void*>(p.get()));
        t.guarded = true;
        return t;
    }
};

}  // namespace platform::tween
