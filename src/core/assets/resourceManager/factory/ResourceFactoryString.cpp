/*
 * Wraps a loader in a ResourceString; a loader other than LoaderStringFile is accepted but yields
 * empty text later.
 */
#include "core/assets/resourceManager/factory/ResourceFactoryString.h"

#include "core/assets/resourceManager/ResourceString.h"

namespace core::assets::resourceManager::factory {

IResourcePtr ResourceFactoryString::create(loader::ILoaderPtr loader) { return std::make_shared<ResourceString>(std::move(loader)); }

}  // namespace core::assets::resourceManager::factory
