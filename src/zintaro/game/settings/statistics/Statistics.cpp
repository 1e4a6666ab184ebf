/*
 * Looks up and raises the in-memory counters, with not-a-number standing for a key never set.
 */
#include "zintaro/game/settings/statistics/Statistics.h"

#include <cmath>
#include <limits>

namespace zintaro::game::settings::statistics {

double Statistics::getStatistics(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
}

double Statistics::increaseBy(const std::string& key, int64_t n) {
    const double current = getStatistics(key);
    // Not-a-number plus 1 stays not-a-number, so a missing key starts at n instead of being added
    // to.
    const double next = (!std::isnan(current) && current != 0) ? current + double(n) : double(n);
    _values[key] = next;
    return next;
}

}  // namespace zintaro::game::settings::statistics
