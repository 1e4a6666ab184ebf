/*
 * Undoes affine transforms and boxes transformed rectangles. A zero or non-finite determinant is
 * caught before the division.
 */
#include "platform/scene/Matrix.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::scene {

bool Matrix::isInvertible() const {
    float det = a * d - b * c;
    return det != 0 && std::isfinite(det);
}

Matrix Matrix::inverted() const {
    float det = a * d - b * c;
    if (!isInvertible()) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan, nan, nan, nan};
    }
    Matrix r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The translation is undone in the inverse's own scale: scale 2 with tx 10 gives a 0.5 and tx
    // -5.
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

Rectangle Matrix::transformBounds(const Rectangle& rc) const {
    // Rotation or a negative scale can make any corner the outermost, so all four are compared.
    Point p[4] = {transform(rc.x, rc.y), transform(rc.right(), rc.y), transform(rc.x, rc.bottom()),
                  transform(rc.right(), rc.bottom())};
    float l = p[0].x, r = p[0].x, t = p[0].y, btm = p[0].y;
    for (const auto& q : p) {
        l = std::min(l, q.x);
        r = std::max(r, q.x);
        t = std::min(t, q.y);
        btm = std::max(btm, q.y);
    }
    return {l, t, r - l, btm - t};
}

}  // namespace platform::scene
