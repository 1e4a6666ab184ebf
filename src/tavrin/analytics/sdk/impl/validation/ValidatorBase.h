#pragma once
#include <memory>

#include "tavrin/analytics/sdk/Settings.h"
#include "tavrin/analytics/sdk/impl/queue/PersistentQueueProxy.h"

namespace tavrin::analytics::sdk::impl::validation {

// The rules a message must meet to enter a queue, against the settings'
// current limits (a length equal to the limit passes). A failure throws
// std::invalid_argument with the rule's text.
class ValidatorBase : public queue::PersistentQueueProxy {
public:
    ValidatorBase(std::shared_ptr<api::IPersistentQueue> queue, std::shared_ptr<const Settings> settings)
        : PersistentQueueProxy(std::move(queue)), _settings(std::move(settings)) {}

    void validate(const EventMessage& message) const;
    static void validate(const EventMessage& message, const Settings& settings);

protected:
    std::shared_ptr<const Settings> _settings;
};

}  // namespace tavrin::analytics::sdk::impl::validation
