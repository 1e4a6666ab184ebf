#pragma once
// The base of the shop's feedback effects: a display container that takes no
// touches and, a set time after its start, leaves its parent and disposes
// itself; disposing it earlier cancels that end.
#include <memory>

#include "platform/scene/Sprite.h"

namespace platform::tween {
class DelayedCall;
}

namespace zintaro::ui::shop {

class SelfEndingEffect : public platform::scene::Sprite {
public:
    SelfEndingEffect();
    ~SelfEndingEffect() override;
    void dispose() override;

protected:
    // The end comes that many seconds from now on the animation clock.
    void endAfter(double seconds);

private:
    std::shared_ptr<platform::tween::DelayedCall> _end;
};

}  // namespace zintaro::ui::shop
