/*
 * Wraps a loader in a plain Resource, taking over the caller's shared pointer without another
 * reference count.
 */
#include "core/assets/resourceManager/factory/ResourceFactoryBase.h"

#include "core/assets/resourceManager/Resource.h"

namespace core::assets::resourceManager::factory {

IResourcePtr ResourceFactoryBase::create(loader::ILoaderPtr loader) { return std::make_shared<Resource>(std::move(loader)); }

}  // namespace core::assets::resourceManager::factory
