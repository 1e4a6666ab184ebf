#pragma once
#include <cstdint>

#include "platform/events/EventDispatcher.h"

namespace zintaro::gameplay::board::base {

// A logic object of the board: a cell position and a tick. Every logic object
// dispatches scene events on itself.
class BaseObject : public platform::events::EventDispatcher {
public:
    ~BaseObject() override = default;

    // a + (b - a) * t with t clamped into [0, 1].
    static double lintrp(double a, double b, double t);

    // One logic tick; dt is the tick's length in milliseconds.
    virtual void updateLogic(double dt) { (void)dt; }

    int32_t col() const { return _col; }
    int32_t row() const { return _row; }
    virtual void setCol(int32_t col) { _col = col; }
    virtual void setRow(int32_t row) { _row = row; }

protected:
    int32_t _col = -1;
    int32_t _row = -1;
};

}  // namespace zintaro::gameplay::board::base
