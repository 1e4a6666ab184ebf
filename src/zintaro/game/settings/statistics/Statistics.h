#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace zintaro::game::settings::statistics {

// Counters of the run; not stored.
class Statistics {
public:
    void setStatistics(const std::string& key, int64_t value) { _values[key] = double(value); }
    // Not-a-number for a key never set.
    double getStatistics(const std::string& key) const;
    // Adds n to a non-zero counter, else stores n; returns the new value.
    double increaseBy(const std::string& key, int64_t n = 1);

private:
    std::map<std::string, double> _values;
};

}  // namespace zintaro::game::settings::statistics
