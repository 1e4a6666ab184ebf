#pragma once
#include "tavrin/analytics/sdk/impl/validation/ValidatorBase.h"

namespace tavrin::analytics::sdk::impl::validation {

// Throws the rule's error for an invalid message.
class BreakingValidationQueue : public ValidatorBase {
public:
    using ValidatorBase::ValidatorBase;
    void enqueue(const EventMessagePtr& message) override {
        validate(*message);
        _queue->enqueue(message);
    }
};

}  // namespace tavrin::analytics::sdk::impl::validation
