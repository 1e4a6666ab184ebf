#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform::tween {

using EaseFunction = std::function<double(double)>;

// Easing curves by name: progress in [0, 1] to eased progress.
class Ease {
public:
    static constexpr std::string_view LINEAR = "linear";
    static constexpr std::string_view QUAD_IN = "quadIn";
    static constexpr std::string_view QUAD_OUT = "quadOut";
    static constexpr std::string_view QUAD_IN_OUT = "quadInOut";
    static constexpr std::string_view CUBIC_IN = "cubicIn";
    static constexpr std::string_view CUBIC_OUT = "cubicOut";
    static constexpr std::string_view QUART_IN = "quartIn";
    static constexpr std::string_view QUART_OUT = "quartOut";
    static constexpr std::string_view QUINT_IN = "quintIn";
    static constexpr std::string_view QUINT_OUT = "quintOut";
    static constexpr std::string_view SINE_IN = "sineIn";
    static constexpr std::string_view SINE_OUT = "sineOut";
    static constexpr std::string_view SINE_IN_OUT = "sineInOut";
    static constexpr std::string_view EXPO_OUT = "expoOut";
    static constexpr std::string_view BACK_IN = "backIn";
    static constexpr std::string_view BACK_OUT = "backOut";
    static constexpr std::string_view BOUNCE_OUT = "bounceOut";
    static constexpr std::string_view ELASTIC_OUT = "elasticOut";
    // Jitter about linear progress; every use by name draws a new curve.
    static constexpr std::string_view ROUGH = "rough";
    // The ease a tween gets when none is named.
    static constexpr std::string_view DEFAULT = QUAD_OUT;

    // The curve of a name; throws std::invalid_argument "Unknown ease: <name>".
    // "rough" gives a new rough curve seeded from the shared rough seed stream.
    static EaseFunction byName(std::string_view name);
    static bool exists(std::string_view name);
    // Value of a named curve at t ("rough" uses the curve of seed 1).
    static double apply(std::string_view name, double t);

    // A rough curve: `points` random points about linear progress, each off by at
    // most 0.1 * strength, joined by straight lines; 0 at 0 and 1 at 1.
    static EaseFunction rough(uint32_t seed, double strength = 1.0, int points = 20);
    // The seed stream that "rough" by name draws from (tests reset it).
    static void setRoughSeed(uint32_t seed);
};

}  // namespace platform::tween
