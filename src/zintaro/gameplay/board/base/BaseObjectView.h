#pragma once
#include "zintaro/gameplay/board/base/IViewObject.h"

namespace zintaro::gameplay::board::base {

// The base of the views that draw logic objects; rendered once per frame
// with the main loop's render factor.
class BaseObjectView : public IViewObject {
public:
    double x() const override { return _x; }
    double y() const override { return _y; }
    void setX(double x) override { _x = x; }
    void setY(double y) override { _y = y; }
    virtual void renderView(double alpha) { (void)alpha; }

private:
    double _x = 0;
    double _y = 0;
};

}  // namespace zintaro::gameplay::board::base
