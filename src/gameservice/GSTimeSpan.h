#pragma once
#include <string_view>

namespace gameservice {

// The time spans of leaderboard operations.
struct GSTimeSpan {
    static constexpr std::string_view ALL_TIME = "alltime";
    static constexpr std::string_view TODAY = "today";
    static constexpr std::string_view WEEK = "week";
};

}  // namespace gameservice
