/*
 * Holds the counter key levelCompleteCount as a compile-time constant, so callers share one
 * spelling.
 */
#pragma once

namespace zintaro::game::settings::statistics {

struct StatKeys {
    static constexpr const char* levelCompleteCount = "levelCompleteCount";
};

}  // namespace zintaro::game::settings::statistics
