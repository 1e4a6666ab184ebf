/*
 * Wraps a loader in a ResourceBinary, which takes over the shared pointer; the loader's type is
 * not checked here.
 */
#include "core/assets/resourceManager/factory/ResourceFactoryBinary.h"

#include "core/assets/resourceManager/ResourceBinary.h"

namespace core::assets::resourceManager::factory {

IResourcePtr ResourceFactoryBinary::create(loader::ILoaderPtr loader) { return std::make_shared<ResourceBinary>(std::move(loader)); }

}  // namespace core::assets::resourceManager::factory
