/*
 * Keeps a duration as a single millisecond count and derives every reading from it on request. The
 * create functions scale their argument to milliseconds and go through the one constructor, where
 * the floor is applied. The part readings wrap at the next larger unit, while the total readings
 * express the whole duration in one unit with its fraction.
 */
#pragma once
#include <cmath>
#include <cstdint>

namespace tavrin::analytics::sdk::utils {

// A duration in whole milliseconds (made values are cut down with floor).
class TimeSpan {
public:
    static constexpr double MILLISECONDS_IN_DAY = 86400000;
    static constexpr double MILLISECONDS_IN_HOUR = 3600000;
    static constexpr double MILLISECONDS_IN_MINUTE = 60000;
    static constexpr double MILLISECONDS_IN_SECOND = 1000;

    // Floor goes toward negative infinity: 1.5 becomes 1 and -1.5 becomes -2.
    explicit TimeSpan(double milliseconds = 0) : _ms(std::floor(milliseconds)) {}

    // An end before the start gives a negative span.
    static TimeSpan createFromDates(double startMs, double endMs) { return TimeSpan(endMs - startMs); }
    static TimeSpan createFromMilliseconds(double n) { return TimeSpan(n); }
    static TimeSpan createFromSeconds(double n) { return TimeSpan(n * MILLISECONDS_IN_SECOND); }
    static TimeSpan createFromMinutes(double n) { return TimeSpan(n * MILLISECONDS_IN_MINUTE); }
    static TimeSpan createFromHours(double n) { return TimeSpan(n * MILLISECONDS_IN_HOUR); }
    static TimeSpan createFromDays(double n) { return TimeSpan(n * MILLISECONDS_IN_DAY); }

    // Parts of a clock reading; the remainders keep the sign of the duration.
    double days() const { return std::floor(_ms / MILLISECONDS_IN_DAY); }
    // The division comes first and the wrap second: 90061001 ms is 25.01 hours, which wraps to 1.
    // The same span reads 1 day, 1 hour, 1 minute, 1 second and 1 millisecond.
    double hours() const { return std::floor(std::fmod(_ms / MILLISECONDS_IN_HOUR, 24)); }
    double minutes() const { return std::floor(std::fmod(_ms / MILLISECONDS_IN_MINUTE, 60)); }
    double seconds() const { return std::floor(std::fmod(_ms / MILLISECONDS_IN_SECOND, 60)); }
    double milliseconds() const { return std::floor(std::fmod(_ms, 1000)); }

    // Totals do not wrap or round: 5400000 ms gives totalHours() 1.5, while hours() gives 1 and
    // minutes() 30.
    double totalDays() const { return _ms / MILLISECONDS_IN_DAY; }
    double totalHours() const { return _ms / MILLISECONDS_IN_HOUR; }
    double totalMinutes() const { return _ms / MILLISECONDS_IN_MINUTE; }
    double totalSeconds() const { return _ms / MILLISECONDS_IN_SECOND; }
    double totalMilliseconds() const { return _ms; }

private:
    double _ms;
};

}  // namespace tavrin::analytics::sdk::utils
