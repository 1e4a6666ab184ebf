#pragma once

namespace zintaro::gameplay::board::base {

// A position that a logic object writes into (design pixels, relative to the view's parent).
class IViewObject {
public:
    virtual ~IViewObject() = default;
    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual void setX(double x) = 0;
    virtual void setY(double y) = 0;
};

}  // namespace zintaro::gameplay::board::base
