/*
 * A plain pair of coordinates, the origin by default, compared exactly.
 */
#pragma once

namespace platform::scene {

struct Point {
    float x = 0;
    float y = 0;
    bool operator==(const Point&) const = default;
};

}  // namespace platform::scene
