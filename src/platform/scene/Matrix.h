#pragma once
#include "platform/scene/Point.h"
#include "platform/scene/Rectangle.h"

namespace platform::scene {

// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix identity() { return {}; }
    // This transform followed by `m`.
    Matrix then(const Matrix& m) const {
        return {a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c,
                c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
    }
    // Whether the transform keeps area, so that it can be undone. One that
    // flattens (a scale of 0) cannot: no point maps back to its space.
    bool isInvertible() const;
    // The inverse; of a flattening transform, one that maps every point to
    // NaN, which no rectangle contains.
    Matrix inverted() const;
    Point transform(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Point transform(Point p) const { return transform(p.x, p.y); }
    // The smallest axis-aligned rectangle around the transformed corners.
    Rectangle transformBounds(const Rectangle& r) const;
    bool operator==(const Matrix&) const = default;
};

}  // namespace platform::scene
