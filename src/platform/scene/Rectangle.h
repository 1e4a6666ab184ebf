/*
 * Stores a corner and a size and derives the far edges from them on each call, so moving x or y
 * shifts the whole rectangle.
 */
#pragma once
#include "platform/scene/Point.h"

namespace platform::scene {

struct Rectangle {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float left() const { return x; }
    float top() const { return y; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    // One side of 0 or less is enough, yet contains still accepts points on a rectangle of zero
    // width.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Edges included.
    bool contains(float px, float py) const { return px >= x && py >= y && px <= x + width && py <= y + height; }
    bool contains(Point p) const { return contains(p.x, p.y); }
    // Without a shared area the result has zero width and height.
    Rectangle intersection(const Rectangle& o) const;
    // The smallest rectangle around both.
    Rectangle unite(const Rectangle& o) const;
    // Grown by d on every side.
    Rectangle inflated(float d) const { return {x - d, y - d, width + 2 * d, height + 2 * d}; }
    bool operator==(const Rectangle&) const = default;
};

}  // namespace platform::scene
