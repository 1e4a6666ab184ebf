/*
 * A touch-transparent clip that, on its COMPLETE event, runs an optional callback and then leaves
 * its parent if it does not loop and _deleteOnComplete is set.
 */
#include "zintaro/gameplay/view/effects/SimpleAnimatedSprite.h"

namespace zintaro::gameplay::view::effects {

SimpleAnimatedSprite::SimpleAnimatedSprite(std::vector<std::shared_ptr<platform::texture::Texture>> frames, float fps)
    : MovieClip(std::move(frames), fps) {
    setTouchable(false);
    addEventListener(platform::events::Event::COMPLETE, this, &SimpleAnimatedSprite::onComplete);
}

void SimpleAnimatedSprite::onComplete(platform::events::Event&) {
    // Calls a copy, so the callable stays alive even if the callback replaces or clears
    // _completeFunction, as dispose does.
    if (auto fn = _completeFunction) fn();
    if (!loop() && _deleteOnComplete) removeFromParent();
}

void SimpleAnimatedSprite::dispose() {
    removeEventListener(platform::events::Event::COMPLETE, this, &SimpleAnimatedSprite::onComplete);
    _completeFunction = nullptr;
    MovieClip::dispose();
}

}  // namespace zintaro::gameplay::view::effects
