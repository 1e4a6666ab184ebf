#pragma once
#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"

namespace core::assets::resourceManager {

// Something that loads once and answers "complete" or "error" (AssetEvent).
class IResource : public platform::events::EventDispatcher, public std::enable_shared_from_this<IResource> {
public:
    virtual std::string path() const = 0;
    virtual std::string resourceId() const = 0;
    // True once it has ended, with success or with failure.
    virtual bool isLoaded() const = 0;
    virtual double progress() const = 0;
    virtual void load() = 0;
    virtual void unload() = 0;
};

using IResourcePtr = std::shared_ptr<IResource>;

}  // namespace core::assets::resourceManager
