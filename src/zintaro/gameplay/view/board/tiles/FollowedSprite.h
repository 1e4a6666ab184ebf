#pragma once
#include "zintaro/gameplay/view/board/tiles/BaseTileView.h"

namespace zintaro::gameplay::view::board::tiles {

// A sprite that stands where its target stands: every render copies the
// target's x and y. The target (a tile view) outlives it: it disposes it.
class FollowedSprite : public model::base::BaseObjectView {
public:
    explicit FollowedSprite(platform::scene::DisplayObject* target) : _target(target) {}
    void renderView(double factor) override;
    void dispose() override;
    platform::scene::DisplayObject* target() const { return _target; }

private:
    platform::scene::DisplayObject* _target;
};

}  // namespace zintaro::gameplay::view::board::tiles
