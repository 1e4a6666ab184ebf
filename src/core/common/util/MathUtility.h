#pragma once
// Helpers on 2D points (any type with numeric members x and y; screen
// coordinates, y pointing down) and on plain numbers.
#include <algorithm>
#include <cmath>
#include <numbers>

namespace core::common::util {

class MathUtility {
public:
    struct Point {
        double x = 0;
        double y = 0;
    };

    static constexpr double RIGHT = 0;
    static constexpr double DOWN = std::numbers::pi * 0.5;
    static constexpr double LEFT = std::numbers::pi;
    static constexpr double UP = std::numbers::pi * 1.5;
    static constexpr Point ZERO_POINT{0, 0};

    template <class P>
    static P midpoint(const P& p, const P& q) {
        P r = p;
        r.x = (p.x + q.x) / 2;
        r.y = (p.y + q.y) / 2;
        return r;
    }
    template <class P>
    static double distance(const P& p, const P& q) {
        const double dx = double(q.x) - double(p.x), dy = double(q.y) - double(p.y);
        return std::sqrt(dx * dx + dy * dy);
    }
    // Infinite or not-a-number when the x are equal.
    template <class P>
    static double slope(const P& p, const P& q) {
        return (double(q.y) - double(p.y)) / (double(q.x) - double(p.x));
    }
    static double angleBetweenTwoLines(double m1, double m2) { return std::atan((m2 - m1) / (1 + m1 * m2)); }
    // The direction from p towards q, in radians.
    template <class P>
    static double angleBetweenTwoPoints(const P& p, const P& q) {
        return std::atan2(double(q.y) - double(p.y), double(q.x) - double(p.x));
    }
    static double toDegrees(double r) { return r * (180 / std::numbers::pi); }
    static double toRadians(double d) { return d * (std::numbers::pi / 180); }
    template <class P>
    static double findHypotenuse(const P& p, const P& q) {
        return std::sqrt(std::pow(double(q.x) - double(p.x), 2) + std::pow(double(q.y) - double(p.y), 2));
    }
    template <class P>
    static double dot(const P& p, const P& q) {
        return double(p.x) * double(q.x) + double(p.y) * double(q.y);
    }
    static double sign(double v) { return v == 0 ? 0 : std::abs(v) / v; }
    // Note the order: the value stands in the middle.
    static double constrain(double low, double value, double high) { return std::min(high, std::max(low, value)); }
    // a + r * (b - a) with r uniform in [0, 1) from a cosmetic stream.
    static double randomBetween(double a, double b);
    static double map(double value, double inLow, double inHigh, double outLow, double outHigh) {
        const double t = constrain(0, (value - inLow) / (inHigh - inLow), 1);
        return (outHigh - outLow) * t + outLow;
    }
};

}  // namespace core::common::util
