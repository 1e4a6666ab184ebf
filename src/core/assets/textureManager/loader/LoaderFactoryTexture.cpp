/*
 * Builds a new file-backed texture loader for every request from the factory's file manager and
 * weak texture manager; extra arguments have no effect here.
 */
#include "core/assets/textureManager/loader/LoaderFactoryTexture.h"

#include "core/assets/textureManager/loader/LoaderTextureFile.h"

namespace core::assets::textureManager::loader {

resourceManager::loader::ILoaderPtr LoaderFactoryTexture::create(const std::string& id, const std::string& path,
                                                 const platform::data::List& extra) {
    (void)extra;
    return std::make_shared<LoaderTextureFile>(_files, _textures, id, path);
}

}  // namespace core::assets::textureManager::loader
