/*
 * Makes an image file loader for the id and path, handing on the factory's file manager and
 * ignoring the extra arguments.
 */
#include "core/assets/resourceManager/factory/LoaderFactoryImage.h"

#include "core/assets/resourceManager/loader/LoaderImageFile.h"

namespace core::assets::resourceManager::factory {

loader::ILoaderPtr LoaderFactoryImage::create(const std::string& id, const std::string& path,
                                               const platform::data::List&) {
    return std::make_shared<loader::LoaderImageFile>(_fileManager, id, path);
}

}  // namespace core::assets::resourceManager::factory
