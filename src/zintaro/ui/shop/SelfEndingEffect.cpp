/*
 * Ends an effect through a delayed call kept in _end; a new start, an early dispose or the
 * destructor kills it, because its callback holds a bare this.
 */
#include "zintaro/ui/shop/SelfEndingEffect.h"

#include "platform/tween/Juggler.h"

namespace zintaro::ui::shop {

SelfEndingEffect::SelfEndingEffect() { setTouchable(false); }

SelfEndingEffect::~SelfEndingEffect() {
    if (_end) _end->kill();
}

void SelfEndingEffect::endAfter(double seconds) {
    if (_end) _end->kill();
    _end = platform::tween::Juggler::main().delayedCall(seconds, [this] {
        // Dropped first, so dispose() below finds no call to kill.
        _end.reset();
        auto self = shared();  // alive until the end of this call
        removeFromParent();
        dispose();
    });
}

void SelfEndingEffect::dispose() {
    if (_end) _end->kill();
    _end.reset();
    Sprite::dispose();
}

}  // namespace zintaro::ui::shop
