#pragma once
#include "platform/scene/Sprite.h"

namespace zintaro::gameplay::view::effects {

// An effect that lives for several logic ticks. The effects manager ticks
// it, renders it with the main loop's factor, and takes it off the display
// and releases it once it reports completion.
class ComplexEffect : public platform::scene::Sprite {
public:
    bool isCompleted() const { return _isCompleted; }
    // One logic tick of `dt` milliseconds.
    virtual void update(double dt) { (void)dt; }
    virtual void renderView(double factor) { (void)factor; }

protected:
    bool _isCompleted = false;
};

}  // namespace zintaro::gameplay::view::effects
