#pragma once
#include <functional>
#include <memory>

#include "tavrin/analytics/sdk/api/IAsyncAction.h"

namespace tavrin::analytics::sdk::api {

// Runs tracking work outside the caller's turn.
class IDispatcher {
public:
    virtual ~IDispatcher() = default;
    // Takes the work and returns the handle that tracks it.
    virtual std::shared_ptr<IAsyncAction> invoke(std::function<void()> work) = 0;
    // Runs the work still pending now (the app's deactivate and quit flushes).
    virtual void runPending() {}
};

}  // namespace tavrin::analytics::sdk::api
