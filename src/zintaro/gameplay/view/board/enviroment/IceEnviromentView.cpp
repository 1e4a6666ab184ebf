/*
 * Places a root animation in the effects layer for one seed and takes it away again on disposal.
 * The view holds the animation and a weak link to the manager that made it, because the two can
 * end in either order.
 */
#include "zintaro/gameplay/view/board/enviroment/IceEnviromentView.h"

#include <cmath>

#include "zintaro/gameplay/board/grid/GridProperties.h"
#include "zintaro/gameplay/board/grid/IceEnviroment.h"
#include "zintaro/gameplay/view/effects/EffectsManager.h"
#include "zintaro/gameplay/view/effects/SimpleAnimatedSprite.h"
#include "zintaro/utils/GameRandom.h"

namespace zintaro::gameplay::view::board::enviroment {

using ::zintaro::gameplay::board::grid::GridProperties;

void IceEnviromentView::initialize() {
    if (!_seed) return;
    const double d = _seed->tileDiameter;
    setPosition(float(_seed->col() * d), float(_seed->row() * d));
    setTouchable(false);
    auto* m = effects::EffectsManager::current();
    if (!m) return;
    // The effects layer does not share the tile layer's offset, so the gaps are added; half a
    // diameter moves the point to the cell's centre.
    _animation = m->createLianaMachineAnimation(float(GridProperties::LEFT_GAP + _seed->col() * d + d / 2),
                                                float(GridProperties::TOP_GAP + _seed->row() * d + d / 2));
    if (!_animation) return;
    _owner = m->weak();
    // A draw of 0.5 with 30 frames starts at frame 15, so neighbouring seeds need not move in
    // unison.
    const int frame = int(std::floor(utils::GameRandom::cosmetic().next01() * _animation->numFrames()));
    _animation->setCurrentFrame(frame);
    const auto* tex = _animation->texture().get();
    // With a diameter of 40 and a frame 320 wide the scale is 4 * 40 / 320 = 0.5.
    _animation->setScaleX(float(SIZE_IN_CELLS * d / tex->frameWidth()));
    _animation->setScaleY(float(SIZE_IN_CELLS * d / tex->frameHeight()));
}

void IceEnviromentView::dispose() {
    if (isDisposed()) return;
    if (_animation) {
        // A living manager releases its own animation; otherwise the sprite is removed directly.
        if (auto owner = _owner.lock()) owner->releaseAnimation(_animation.get());
        else _animation->removeFromParent(true);
        _animation.reset();
    }
    _seed = nullptr;
    _context = nullptr;
    BaseEnviromentView::dispose();
}

}  // namespace zintaro::gameplay::view::board::enviroment
