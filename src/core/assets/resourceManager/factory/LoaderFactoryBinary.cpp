/*
 * Makes a binary file loader for the id and path, handing on the factory's file manager and
 * ignoring the extra arguments.
 */
#include "core/assets/resourceManager/factory/LoaderFactoryBinary.h"

#include "core/assets/resourceManager/loader/LoaderBinaryFile.h"

namespace core::assets::resourceManager::factory {

loader::ILoaderPtr LoaderFactoryBinary::create(const std::string& id, const std::string& path,
                                               const platform::data::List&) {
    return std::make_shared<loader::LoaderBinaryFile>(_fileManager, id, path);
}

}  // namespace core::assets::resourceManager::factory
