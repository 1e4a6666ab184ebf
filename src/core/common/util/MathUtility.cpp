/*
 * Scales a uniform random fraction to the given bounds, using one engine seeded on first use.
 */
#include "core/common/util/MathUtility.h"

#include <random>

namespace core::common::util {

double MathUtility::randomBetween(double a, double b) {
    static std::mt19937_64 engine{std::random_device{}()};
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(engine);
    return a + r * (b - a);
}

}  // namespace core::common::util
