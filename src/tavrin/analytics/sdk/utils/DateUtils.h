#pragma once
#include <cstdint>
#include <string>

namespace tavrin::analytics::sdk::utils {

class DateUtils {
public:
    // "yyyy-MM-ddTHH:mm:ss" and a whole-hour offset from UTC ("+02:00",
    // "-05:00"; UTC itself is "-00:00"). Where the local offset has minutes
    // (UTC+5:30) the hours are cut toward zero and the clock reading is the
    // one at that whole-hour offset, so the text still names the true instant
    // (21:44 at +05:30 reads 21:14+05:00).
    static std::string getTimeUtc(int64_t epochMs);
    // The time text of the wall clock's now.
    static std::string nowUtc();
    // Milliseconds since the epoch by the wall clock.
    static int64_t nowMs();
    // "yyyy-MM-ddTHH:mm:ss.mmmZ" in UTC.
    static std::string isoUtc(int64_t epochMs);
};

}  // namespace tavrin::analytics::sdk::utils
