/*
 * Turns epoch milliseconds into date texts, either in the local zone with a whole-hour offset or
 * in UTC with milliseconds. Both forms first round down to a whole second through floorDiv, and
 * nowUtc feeds the wall clock's time to the local form.
 */
#include "tavrin/analytics/sdk/utils/DateUtils.h"

#include <cstdio>
#include <ctime>

#include "platform/runtime/Clock.h"

namespace tavrin::analytics::sdk::utils {

namespace {
// Floor division, so instants before 1970 keep their second.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

// Writes local time, not UTC, using the zone's offset at that instant, so daylight saving is taken
// into account.
std::string DateUtils::getTimeUtc(int64_t epochMs) {
    const time_t seconds = time_t(floorDiv(epochMs, 1000));
    std::tm local{};
    localtime_r(&seconds, &local);
    const long offsetMinutes = local.tm_gmtoff / 60;
    const long hours = offsetMinutes / 60;  // cut toward zero
    // The same whole hours shift the clock and form the suffix, so the two agree: in a zone of
    // +5:30, epoch 0 gives 1970-01-01T05:00:00+05:00.
    const time_t shifted = seconds + time_t(hours) * 3600;
    std::tm at{};
    // The shift is already in the value, and gmtime_r adds no zone of its own.
    gmtime_r(&shifted, &at);
    char buf[96];
    const long absHours = hours < 0 ? -hours : hours;
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:00", at.tm_year + 1900, at.tm_mon + 1, at.tm_mday,
                  at.tm_hour, at.tm_min, at.tm_sec, hours > 0 ? '+' : '-', absHours);
    return buf;
}

int64_t DateUtils::nowMs() { return platform::runtime::wallClock().nowEpochMs(); }

std::string DateUtils::nowUtc() { return getTimeUtc(nowMs()); }

std::string DateUtils::isoUtc(int64_t epochMs) {
    const time_t seconds = time_t(floorDiv(epochMs, 1000));
    // The floored second keeps this within 0 to 999: for -1 the second is -1 and the rest is -1 +
    // 1000 = 999, giving 1969-12-31T23:59:59.999Z.
    const int ms = int(epochMs - int64_t(seconds) * 1000);
    std::tm at{};
    gmtime_r(&seconds, &at);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", at.tm_year + 1900, at.tm_mon + 1, at.tm_mday,
                  at.tm_hour, at.tm_min, at.tm_sec, ms);
    return buf;
}

}  // namespace tavrin::analytics::sdk::utils
