#pragma once
#include <cstdint>

namespace tavrin::analytics {

// Event importances: a provider passes an event on while its importance is
// below the provider's minimum to skip.
struct AnalyticConstants {
    static constexpr int32_t EVENT_IMPORTANCE_HIGH = 0;
    static constexpr int32_t EVENT_IMPORTANCE_NORMAL = 1;
    static constexpr int32_t EVENT_IMPORTANCE_LOW = 2;
    static constexpr int32_t EVENT_IMPORTANCE_VERY_LOW = 3;
};

}  // namespace tavrin::analytics
