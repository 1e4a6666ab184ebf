/*
 * Copies the target's position on each render call, and drops the target on dispose so that later
 * renders leave it alone.
 */
#include "zintaro/gameplay/view/board/tiles/FollowedSprite.h"

namespace zintaro::gameplay::view::board::tiles {

void FollowedSprite::renderView(double) {
    if (_target) setPosition(_target->x(), _target->y());
}

void FollowedSprite::dispose() {
    if (isDisposed()) return;
    _target = nullptr;
    BaseObjectView::dispose();
}

}  // namespace zintaro::gameplay::view::board::tiles
