/*
 * Fixed inputs are checked against exact results for text formatting and for plane geometry and
 * number helpers. The functions are static and the tests share no state, so each expectation can
 * be read alone. Several expected values record particular behaviour that callers may rely on,
 * such as where an extension is cut.
 */
#include "core/common/util/MathUtility.h"
#include "core/common/util/StringUtility.h"

#include <gtest/gtest.h>

#include <cmath>

using core::common::util::MathUtility;
using core::common::util::StringUtility;

TEST(StringUtility, AddCommas) {
    // Grouping counts digits left of the decimal point: 1234.5678 keeps its fraction whole, and
    // the sign of -1234 takes no place in a group.
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "0"},         {999, "999"},           {1000, "1,000"},   {1234567, "1,234,567"}, {-1234, "-1,234"},
        {1234.5, "1,234.5"}, {100, "100"},        {2500, "2,500"},   {12500, "12,500"},      {0.125, "0.125"},
        {1234.5678, "1,234.5678"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(StringUtility::addCommas(n), text) << n;
}

TEST(StringUtility, NumberTextIsShortest) {
    EXPECT_EQ(StringUtility::numberToText(1000000), "1000000");
    EXPECT_EQ(StringUtility::numberToText(0.1), "0.1");
    EXPECT_EQ(StringUtility::numberToText(-2.5), "-2.5");
    EXPECT_EQ(StringUtility::numberToText(1e21), "1e+21");
}

TEST(StringUtility, TextHelpers) {
    EXPECT_EQ(StringUtility::replace("a-b-c", "-", "+"), "a+b+c");
    EXPECT_EQ(StringUtility::trim("  x y  "), "x y");
    // The second argument is a set of characters. From "xxabx" both leading x go, the cut stops at
    // "a", and the last x stays.
    EXPECT_EQ(StringUtility::trimFront("xxabx", "xyz"), "abx");
    EXPECT_EQ(StringUtility::trimBack("xxabx", "x"), "xxab");
    EXPECT_EQ(StringUtility::stringToCharacter("abc"), "a");
    EXPECT_EQ(StringUtility::getFileExtention("Atlas.PNG"), "png");
    // The extension is the part between the first and the second dot, not the part after the last
    // one. It comes back in lower case.
    EXPECT_EQ(StringUtility::getFileExtention("a.tar.gz"), "tar");
    EXPECT_EQ(StringUtility::getFileExtention("noext"), "");
    EXPECT_EQ(StringUtility::secondsToTime(75), "01:15");
    // The fraction is dropped: 3725 is 3600 + 2 * 60 + 5. Below an hour, as with 75, there is no
    // hours field.
    EXPECT_EQ(StringUtility::secondsToTime(3725.9), "01:02:05");
    EXPECT_EQ(StringUtility::formatScore(1234567), "1,234,567");
    // Zeros fill the number up to five digits before grouping, so 12 becomes 00012 and then
    // 00,012.
    EXPECT_EQ(StringUtility::formatScore(12, 5), "00,012");
    EXPECT_EQ(StringUtility::formatScore(12.345), "12.34");

    platform::data::Value values = platform::data::Value::map({{"name", "Ann"}, {"empty", ""}});
    EXPECT_EQ(StringUtility::replaceMacros("Hi %name%, %empty%!", values), "Hi Ann, empty!");
}

TEST(StringUtility, EmailAddresses) {
    // Endings of two and three letters pass, while the four of "info" are refused.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"a@b.com", true},   {"a@b.de", true},    {"a@b.info", false}, {"a@b", false},  {"@b.com", false},
        {"a@@b.com", false}, {"a b@c.com", false}, {"a@b..com", false}, {"a@sub.b.uk", true},
    };
    for (const auto& [s, ok] : cases) EXPECT_EQ(StringUtility::isValidEmailAddress(s), ok) << s;
}

TEST(MathUtility, PointsAndNumbers) {
    const MathUtility::Point p{0, 0}, q{3, 4};
    EXPECT_DOUBLE_EQ(MathUtility::distance(p, q), 5);
    EXPECT_DOUBLE_EQ(MathUtility::findHypotenuse(p, q), 5);
    EXPECT_DOUBLE_EQ(MathUtility::midpoint(p, q).x, 1.5);
    // The point (0, 1) counts as down from the origin, so y grows downwards.
    EXPECT_DOUBLE_EQ(MathUtility::angleBetweenTwoPoints(p, MathUtility::Point{0, 1}), MathUtility::DOWN);
    EXPECT_DOUBLE_EQ(MathUtility::dot(q, q), 25);
    // A vertical line gives infinity and no error.
    EXPECT_TRUE(std::isinf(MathUtility::slope(p, MathUtility::Point{0, 2})));
    EXPECT_EQ(MathUtility::constrain(0, 1.7, 1), 1);
    EXPECT_EQ(MathUtility::constrain(0, -3, 1), 0);
    EXPECT_EQ(MathUtility::sign(-4), -1);
    EXPECT_EQ(MathUtility::sign(0), 0);
    EXPECT_DOUBLE_EQ(MathUtility::map(15, 10, 20, 0, 100), 50);
    // Plain scaling would give 200; the result is held to the end of the target range.
    EXPECT_DOUBLE_EQ(MathUtility::map(30, 10, 20, 0, 100), 100);
    EXPECT_DOUBLE_EQ(MathUtility::toDegrees(MathUtility::LEFT), 180);
    // The value is random, so just its range can be checked, with the upper end excluded.
    const double r = MathUtility::randomBetween(2, 4);
    EXPECT_GE(r, 2);
    EXPECT_LT(r, 4);
}
