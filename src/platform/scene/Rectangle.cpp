/*
 * Combines rectangles by their edges, then turns the result back into position and size.
 */
#include "platform/scene/Rectangle.h"

#include <algorithm>

namespace platform::scene {

Rectangle Rectangle::intersection(const Rectangle& o) const {
    float l = std::max(x, o.x), t = std::max(y, o.y);
    float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    // Touching edges do not overlap: x from 0 to 10 and from 10 to 20 give width 0 at x 10.
    if (r <= l || b <= t) return {l, t, 0, 0};
    return {l, t, r - l, b - t};
}

Rectangle Rectangle::unite(const Rectangle& o) const {
    float l = std::min(x, o.x), t = std::min(y, o.y);
    float r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
}

}  // namespace platform::scene
