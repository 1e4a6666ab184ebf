#pragma once
#include "tavrin/analytics/sdk/impl/validation/ValidatorBase.h"

namespace tavrin::analytics::sdk::impl::validation {

// Drops an invalid message with a log line; the caller hears nothing.
class SilentValidationQueue : public ValidatorBase {
public:
    using ValidatorBase::ValidatorBase;
    void enqueue(const EventMessagePtr& message) override;
};

}  // namespace tavrin::analytics::sdk::impl::validation
