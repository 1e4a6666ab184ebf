/*
 * Turns an ease name into a curve function. Fixed curves sit in one table built on first use,
 * while the rough curve is made afresh on request from a seed. byName draws that seed from a
 * shared generator, so each lookup of the rough name moves the generator on and gives a different
 * curve; apply uses a fixed seed instead and gives repeatable values.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

namespace platform::tween {
namespace {

// Four parabolas joined end to end, split at 1/2.75, 2/2.75 and 2.5/2.75. Each shift of t centres
// a parabola on its own low point. For t = 0.5 the second applies: t becomes about -0.0455, and
// 7.5625 * t * t + 0.75 gives about 0.7656.
double bounceOut(double t) {
    const double s = 7.5625, p = 2.75;
    if (t < 1 / p) return s * t * t;
    if (t < 2 / p) {
        t -= 1.5 / p;
        return s * t * t + 0.75;
    }
    if (t < 2.5 / p) {
        t -= 2.25 / p;
        return s * t * t + 0.9375;
    }
    t -= 2.625 / p;
    return s * t * t + 0.984375;
}

double elasticOut(double t) {
    // The formula misses the end slightly, giving about 1.0005 at t = 1, so both ends are returned
    // as they are.
    if (t == 0 || t == 1) return t;
    const double p = 0.3, s = p / 4;
    return std::pow(2.0, -10 * t) * std::sin((t - s) * (2 * std::numbers::pi) / p) + 1;
}

const std::map<std::string, double (*)(double), std::less<>>& table() {
    static const std::map<std::string, double (*)(double), std::less<>> t = {
        {std::string(Ease::LINEAR), [](double x) { return x; }},
        {std::string(Ease::QUAD_IN), [](double x) { return x * x; }},
        {std::string(Ease::QUAD_OUT), [](double x) { return -x * (x - 2); }},
        {std::string(Ease::QUAD_IN_OUT),
         [](double x) { return x < 0.5 ? 2 * x * x : -2 * x * x + 4 * x - 1; }},
        {std::string(Ease::CUBIC_IN), [](double x) { return x * x * x; }},
        {std::string(Ease::CUBIC_OUT), [](double x) { return 1 - std::pow(1 - x, 3); }},
        {std::string(Ease::QUART_IN), [](double x) { return std::pow(x, 4); }},
        {std::string(Ease::QUART_OUT), [](double x) { return 1 - std::pow(1 - x, 4); }},
        {std::string(Ease::QUINT_IN), [](double x) { return std::pow(x, 5); }},
        {std::string(Ease::QUINT_OUT), [](double x) { return 1 - std::pow(1 - x, 5); }},
        {std::string(Ease::SINE_IN), [](double x) { return 1 - std::cos(x * std::numbers::pi / 2); }},
        {std::string(Ease::SINE_OUT), [](double x) { return std::sin(x * std::numbers::pi / 2); }},
        {std::string(Ease::SINE_IN_OUT), [](double x) { return -0.5 * (std::cos(std::numbers::pi * x) - 1); }},
        {std::string(Ease::EXPO_OUT), [](double x) { return x == 1 ? 1.0 : 1 - std::pow(2.0, -10 * x); }},
        {std::string(Ease::BACK_IN),
         [](double x) {
             // The curve dips below 0 before it rises: x = 0.5 gives about -0.088, so the property
             // first moves away from its end value.
             const double s = 1.70158;
             return x * x * ((s + 1) * x - s);
         }},
        {std::string(Ease::BACK_OUT),
         [](double x) {
             const double s = 1.70158;
             x -= 1;
             return x * x * ((s + 1) * x + s) + 1;
         }},
        {std::string(Ease::BOUNCE_OUT), &bounceOut},
        {std::string(Ease::ELASTIC_OUT), &elasticOut},
    };
    return t;
}

// Starts from seed 1, so the sequence of rough curves is the same in every run until setRoughSeed
// changes it.
std::mt19937& roughSeeds() {
    static std::mt19937 seeds(1);
    return seeds;
}

}  // namespace

EaseFunction Ease::rough(uint32_t seed, double strength, int points) {
    if (points < 1) points = 1;
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> jitter(-1.0, 1.0);
    auto ys = std::make_shared<std::vector<double>>(size_t(points) + 1);
    for (int i = 0; i <= points; ++i) {
        double x = double(i) / points;
        (*ys)[size_t(i)] = (i == 0 || i == points) ? x : x + jitter(gen) * 0.1 * strength;
    }
    return [ys, points](double t) {
        if (t <= 0) return 0.0;
        if (t >= 1) return 1.0;
        // With 20 points, t = 0.33 gives pos 6.6, so the value lies 0.6 of the way from ys[6] to
        // ys[7]. The checks above keep i + 1 within the list.
        double pos = t * points;
        int i = int(pos);
        double f = pos - i;
        return (*ys)[size_t(i)] + ((*ys)[size_t(i) + 1] - (*ys)[size_t(i)]) * f;
    };
}

void Ease::setRoughSeed(uint32_t seed) { roughSeeds().seed(seed); }

EaseFunction Ease::byName(std::string_view name) {
    if (name == ROUGH) return rough(roughSeeds()());
    auto it = table().find(name);
    if (it == table().end()) throw std::invalid_argument("Unknown ease: " + std::string(name));
    return it->second;
}

bool Ease::exists(std::string_view name) { return name == ROUGH || table().count(name) != 0; }

double Ease::apply(std::string_view name, double t) {
    if (name == ROUGH) return rough(1)(t);
    return byName(name)(t);
}

}  // namespace platform::tween
