/*
 * Tests how instants become text and how durations split into parts. The local time zone is an
 * input to getTimeUtc(), so each text test first sets TZ through ZoneScope, which puts the old
 * zone back when it ends. TZ belongs to the whole process, so these tests must not run beside
 * other threads that read or change it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "tavrin/analytics/sdk/utils/DateUtils.h"
#include "tavrin/analytics/sdk/utils/TimeSpan.h"

using tavrin::analytics::sdk::utils::DateUtils;
using tavrin::analytics::sdk::utils::TimeSpan;

namespace {

// Sets TZ for the scope (POSIX rules, so no zone database is needed).
class ZoneScope {
public:
    explicit ZoneScope(const char* tz) {
        // Copied at once, since the pointer from getenv may become invalid when setenv changes the
        // variable. An empty optional means TZ was not set, which the destructor restores with
        // unsetenv.
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneScope() {
        if (_old)
            setenv("TZ", _old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> _old;
};

constexpr int64_t MARCH_1_16_14_UTC = 1772381640000;  // 2026-03-01T16:14:00Z
constexpr int64_t JULY_1_16_14_UTC = 1782922440000;   // 2026-07-01T16:14:00Z

// POSIX zone strings count westward, so "EET-2" is two hours ahead of UTC and gives +02:00. For
// "NST3:30" the offset is cut to -03:00, and the clock shows 13:14 rather than the local 12:44, so
// that the text still names the same instant.
TEST(TimeText, WholeHourOffsetsAndTheInstantTheyName) {
    const struct {
        const char* zone;
        int64_t at;
        const char* text;
    } cases[] = {
        {"UTC0", MARCH_1_16_14_UTC, "2026-03-01T16:14:00-00:00"},
        {"EET-2", MARCH_1_16_14_UTC, "2026-03-01T18:14:00+02:00"},
        {"EST5", MARCH_1_16_14_UTC, "2026-03-01T11:14:00-05:00"},
        {"AEST-10", MARCH_1_16_14_UTC, "2026-03-02T02:14:00+10:00"},
        // Offsets with minutes: the hours are cut toward zero and the clock
        // reading is the one at that offset (local 21:44 at +05:30).
        {"IST-5:30", MARCH_1_16_14_UTC, "2026-03-01T21:14:00+05:00"},
        {"NST3:30", MARCH_1_16_14_UTC, "2026-03-01T13:14:00-03:00"},
        // Daylight saving time counts in the offset of its date.
        {"CET-1CEST,M3.5.0,M10.5.0/3", MARCH_1_16_14_UTC, "2026-03-01T17:14:00+01:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", JULY_1_16_14_UTC, "2026-07-01T18:14:00+02:00"},
    };
    for (const auto& c : cases) {
        ZoneScope zone(c.zone);
        EXPECT_EQ(DateUtils::getTimeUtc(c.at), c.text) << c.zone;
    }
}

TEST(TimeText, MillisecondsAreCutAndEarlyInstantsKeepTheirSecond) {
    ZoneScope zone("UTC0");
    EXPECT_EQ(DateUtils::getTimeUtc(MARCH_1_16_14_UTC + 999), "2026-03-01T16:14:00-00:00");
    // One millisecond before the epoch belongs to the second 23:59:59, so the division must round
    // down; cutting toward zero would give 1970-01-01T00:00:00.
    EXPECT_EQ(DateUtils::getTimeUtc(-1), "1969-12-31T23:59:59-00:00");
    EXPECT_EQ(DateUtils::isoUtc(MARCH_1_16_14_UTC + 5), "2026-03-01T16:14:00.005Z");
}

// 90061001 ms is one day, one hour, one minute, one second and one millisecond. The fraction in
// 1500.7 is dropped. For -1500 the seconds round down from -1.5 to -2, while the milliseconds keep
// the remainder -500.
TEST(Durations, PartsAndTotals) {
    const struct {
        double made;
        double days, hours, minutes, seconds, ms, totalSeconds;
    } cases[] = {
        {90061001, 1, 1, 1, 1, 1, 90061.001},
        {1500.7, 0, 0, 0, 1, 500, 1.5},
        {-1500, -1, -1, -1, -2, -500, -1.5},
    };
    for (const auto& c : cases) {
        TimeSpan t(c.made);
        SCOPED_TRACE(c.made);
        EXPECT_EQ(t.seconds(), c.seconds);
        EXPECT_EQ(t.milliseconds(), c.ms);
        EXPECT_DOUBLE_EQ(t.totalSeconds(), c.totalSeconds);
        if (c.made > 0) {
            EXPECT_EQ(t.days(), c.days);
            EXPECT_EQ(t.hours(), c.hours);
            EXPECT_EQ(t.minutes(), c.minutes);
        }
    }
    EXPECT_EQ(TimeSpan::createFromMinutes(1.5).totalMilliseconds(), 90000);
    // The span runs from the first argument to the second: 4500 - 1000.
    EXPECT_EQ(TimeSpan::createFromDates(1000, 4500).totalMilliseconds(), 3500);
}

}  // namespace
