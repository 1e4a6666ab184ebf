#pragma once
#include "core/assets/resourceManager/IResource.h"
#include "core/assets/resourceManager/loader/ILoader.h"

namespace core::assets::resourceManager::factory {

// Wraps a loader in a (possibly typed) resource.
class IResourceFactory {
public:
    virtual ~IResourceFactory() = default;
    virtual IResourcePtr create(loader::ILoaderPtr loader) = 0;
};

}  // namespace core::assets::resourceManager::factory
