#pragma once
#include "platform/scene/Sprite.h"
#include "zintaro/gameplay/board/base/IViewObject.h"

namespace zintaro::gameplay::board::base {

// The base of the views that draw logic objects: a sprite whose position is
// the one a logic object writes, rendered once per frame with the main loop's
// render factor.
class BaseObjectView : public platform::scene::Sprite, public IViewObject {
public:
    double x() const override { return platform::scene::Sprite::x(); }
    double y() const override { return platform::scene::Sprite::y(); }
    void setX(double x) override { platform::scene::Sprite::setX(float(x)); }
    void setY(double y) override { platform::scene::Sprite::setY(float(y)); }
    virtual void renderView(double alpha) { (void)alpha; }
};

}  // namespace zintaro::gameplay::board::base
