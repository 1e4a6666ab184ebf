/*
 * Samples the easing curves at fixed points and compares them with known values. The table covers
 * the deterministic eases, each looked up by name through Ease::apply. The rough ease is random,
 * so its own test checks bounds, exact ends and repeatability for a seed, and the last test covers
 * names that do not exist.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace platform::tween {
namespace {

struct EaseRow {
    std::string_view name;
    double at0, at25, at50, at100;
};

void PrintTo(const EaseRow& row, std::ostream* os) { *os << row.name; }

class EaseTable : public ::testing::TestWithParam<EaseRow> {};

TEST_P(EaseTable, ValuesAtQuarterPoints) {
    const auto& row = GetParam();
    EXPECT_NEAR(Ease::apply(row.name, 0.0), row.at0, 1e-6);
    EXPECT_NEAR(Ease::apply(row.name, 0.25), row.at25, 1e-6);
    EXPECT_NEAR(Ease::apply(row.name, 0.5), row.at50, 1e-6);
    EXPECT_NEAR(Ease::apply(row.name, 1.0), row.at100, 1e-6);
}

// An OUT curve mirrors its IN curve as 1 - in(1 - t): QUAD_IN gives 0.25 * 0.25 = 0.0625 and
// QUAD_OUT gives 1 - 0.75 * 0.75 = 0.4375. The BACK and ELASTIC rows leave the range 0 to 1 on
// purpose. EXPO_OUT fits 1 - 2^(-10t) at the middle points, but that formula ends at about
// 0.99902, so the exact 1 needs separate handling.
INSTANTIATE_TEST_SUITE_P(
    EveryEase, EaseTable,
    ::testing::Values(EaseRow{Ease::LINEAR, 0, 0.25, 0.5, 1}, EaseRow{Ease::QUAD_IN, 0, 0.0625, 0.25, 1},
                      EaseRow{Ease::QUAD_OUT, 0, 0.4375, 0.75, 1}, EaseRow{Ease::QUAD_IN_OUT, 0, 0.125, 0.5, 1},
                      EaseRow{Ease::CUBIC_IN, 0, 0.015625, 0.125, 1}, EaseRow{Ease::CUBIC_OUT, 0, 0.578125, 0.875, 1},
                      EaseRow{Ease::QUART_IN, 0, 0.00390625, 0.0625, 1},
                      EaseRow{Ease::QUART_OUT, 0, 0.68359375, 0.9375, 1},
                      EaseRow{Ease::QUINT_IN, 0, 0.0009765625, 0.03125, 1},
                      EaseRow{Ease::QUINT_OUT, 0, 0.7626953125, 0.96875, 1},
                      EaseRow{Ease::SINE_IN, 0, 0.0761204675, 0.2928932188, 1},
                      EaseRow{Ease::SINE_OUT, 0, 0.3826834324, 0.7071067812, 1},
                      EaseRow{Ease::SINE_IN_OUT, 0, 0.1464466094, 0.5, 1},
                      EaseRow{Ease::EXPO_OUT, 0, 0.8232233047, 0.96875, 1},
                      EaseRow{Ease::BACK_IN, 0, -0.0641365625, -0.0876975, 1},
                      EaseRow{Ease::BACK_OUT, 0, 0.8174096875, 1.0876975, 1},
                      EaseRow{Ease::BOUNCE_OUT, 0, 0.47265625, 0.765625, 1},
                      EaseRow{Ease::ELASTIC_OUT, 0, 0.9116116524, 1.015625, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ease, RoughJittersAboutLinearProgressAndEndsExactly) {
    for (uint32_t seed : {1u, 2u, 99u}) {
        auto ease = Ease::rough(seed);
        EXPECT_EQ(ease(0.0), 0.0);
        EXPECT_EQ(ease(1.0), 1.0);
        // The jitter may reach 0.1 either way; the tiny extra term absorbs rounding.
        for (double t : {0.25, 0.5, 0.7}) EXPECT_NEAR(ease(t), t, 0.1 + 1e-9);
    }
    // Seeded: the same seed gives the same curve, another seed another one.
    EXPECT_EQ(Ease::rough(7)(0.33), Ease::rough(7)(0.33));
    EXPECT_NE(Ease::rough(7)(0.33), Ease::rough(8)(0.33));
    // By name every use draws a new curve.
    Ease::setRoughSeed(5);
    // With the seed fixed above, both draws are repeatable, so the comparison cannot fail by
    // chance.
    auto a = Ease::byName(Ease::ROUGH), b = Ease::byName(Ease::ROUGH);
    EXPECT_NE(a(0.33), b(0.33));
}

TEST(Ease, UnknownNameThrows) {
    EXPECT_FALSE(Ease::exists("wobble"));
    EXPECT_TRUE(Ease::exists(Ease::ROUGH));
    try {
        Ease::byName("wobble");
        // Reached only if byName returned without throwing.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown ease: wobble");
    }
}

}  // namespace
}  // namespace platform::tween
