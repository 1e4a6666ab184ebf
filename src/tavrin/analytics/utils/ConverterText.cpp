/*
 * Formats numbers and UTC dates as text, with both date forms sharing one conversion from
 * milliseconds to calendar fields.
 */
#include "tavrin/analytics/utils/ConverterText.h"

#include <cstdio>
#include <ctime>

#include "tavrin/analytics/sdk/utils/Json.h"

namespace tavrin::analytics::utils {

namespace {
// Indexed by tm_wday, where 0 is Sunday; tm_mon likewise counts from 0 for January.
constexpr const char* DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::tm utc(int64_t epochMs) {
    // Integer division cuts toward zero, so negative times are shifted to round down: -1 ms
    // becomes second -1, which is 23:59:59 on Dec 31 1969, not midnight.
    const time_t s = time_t(epochMs >= 0 ? epochMs / 1000 : (epochMs - 999) / 1000);
    std::tm t{};
    gmtime_r(&s, &t);
    return t;
}
}  // namespace

std::string ConverterText::of(double n) { return sdk::utils::Json::numberText(n); }

std::string ConverterText::dateOnly(int64_t epochMs) {
    const std::tm t = utc(epochMs);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %s %d %d", DAYS[t.tm_wday], MONTHS[t.tm_mon], t.tm_mday, t.tm_year + 1900);
    return buf;
}

std::string ConverterText::fullDate(int64_t epochMs) {
    const std::tm t = utc(epochMs);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d GMT+0000", dateOnly(epochMs).c_str(), t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

}  // namespace tavrin::analytics::utils
