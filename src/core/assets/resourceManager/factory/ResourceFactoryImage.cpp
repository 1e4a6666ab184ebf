/*
 * Wraps a loader in a ResourceImage, which takes over the shared pointer; the loader's type is not
 * checked here.
 */
#include "core/assets/resourceManager/factory/ResourceFactoryImage.h"

#include "core/assets/resourceManager/ResourceImage.h"

namespace core::assets::resourceManager::factory {

IResourcePtr ResourceFactoryImage::create(loader::ILoaderPtr loader) { return std::make_shared<ResourceImage>(std::move(loader)); }

}  // namespace core::assets::resourceManager::factory
