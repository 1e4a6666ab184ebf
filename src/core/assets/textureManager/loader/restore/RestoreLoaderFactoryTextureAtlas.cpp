/*
 * Builds a new restore loader for one atlas on each call. The first extra argument, read as text,
 * becomes the loader's last constructor argument; without extras that is an empty string.
 */
#include "core/assets/textureManager/loader/restore/RestoreLoaderFactoryTextureAtlas.h"

#include "core/assets/textureManager/loader/restore/RestoreLoaderTextureAtlasFile.h"

namespace core::assets::textureManager::loader::restore {

resourceManager::loader::ILoaderPtr RestoreLoaderFactoryTextureAtlas::create(const std::string& id, const std::string& path,
                                                 const platform::data::List& extra) {
    (void)extra;
    return std::make_shared<RestoreLoaderTextureAtlasFile>(_files, _textures, id, path, extra.empty() ? std::string() : extra[0].asString());
}

}  // namespace core::assets::textureManager::loader::restore
