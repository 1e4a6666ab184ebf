/*
 * Makes a string file loader for the id and path, handing on the factory's file manager and
 * ignoring the extra arguments.
 */
#include "core/assets/resourceManager/factory/LoaderFactoryString.h"

#include "core/assets/resourceManager/loader/LoaderStringFile.h"

namespace core::assets::resourceManager::factory {

loader::ILoaderPtr LoaderFactoryString::create(const std::string& id, const std::string& path,
                                               const platform::data::List&) {
    return std::make_shared<loader::LoaderStringFile>(_fileManager, id, path);
}

}  // namespace core::assets::resourceManager::factory
