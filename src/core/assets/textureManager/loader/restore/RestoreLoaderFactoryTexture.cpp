/*
 * Builds a new restore loader for one texture file on each call, passing on the factory's file
 * manager and texture manager; the extra arguments have no effect here.
 */
#include "core/assets/textureManager/loader/restore/RestoreLoaderFactoryTexture.h"

#include "core/assets/textureManager/loader/restore/RestoreLoaderTextureFile.h"

namespace core::assets::textureManager::loader::restore {

resourceManager::loader::ILoaderPtr RestoreLoaderFactoryTexture::create(const std::string& id, const std::string& path,
                                                 const platform::data::List& extra) {
    (void)extra;
    return std::make_shared<RestoreLoaderTextureFile>(_files, _textures, id, path);
}

}  // namespace core::assets::textureManager::loader::restore
