/*
 * Blends linearly between two endpoints; lintrp(10, 20, 1.5) clamps t to 1 and gives 20.
 */
#include "zintaro/gameplay/board/base/BaseObject.h"

namespace zintaro::gameplay::board::base {

double BaseObject::lintrp(double a, double b, double t) {
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    return a + (b - a) * t;
}

}  // namespace zintaro::gameplay::board::base
