#pragma once
#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"

namespace core::assets::resourceManager::loader {

// The work behind a resource; reports "completeLoad" or "errorLoad".
class ILoader : public platform::events::EventDispatcher, public std::enable_shared_from_this<ILoader> {
public:
    virtual std::string resourceId() const = 0;
    virtual std::string path() const = 0;
    virtual double progress() const = 0;
    virtual void load() = 0;
};

using ILoaderPtr = std::shared_ptr<ILoader>;

}  // namespace core::assets::resourceManager::loader
