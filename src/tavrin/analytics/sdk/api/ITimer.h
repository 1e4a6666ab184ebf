#pragma once
#include <functional>

#include "tavrin/analytics/sdk/utils/TimeSpan.h"

namespace tavrin::analytics::sdk::api {

// A repeating timer on the main loop.
class ITimer {
public:
    virtual ~ITimer() = default;
    // Calls `action` every `period` until dispose().
    virtual void init(std::function<void()> action, const utils::TimeSpan& period) = 0;
    virtual void dispose() = 0;
};

}  // namespace tavrin::analytics::sdk::api
