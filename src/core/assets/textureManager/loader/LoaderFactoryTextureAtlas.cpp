/*
 * Builds atlas loaders, which need two paths: the image path as usual and the XML path from the
 * extra arguments.
 */
#include "core/assets/textureManager/loader/LoaderFactoryTextureAtlas.h"

#include "core/assets/textureManager/loader/LoaderTextureAtlasFile.h"

namespace core::assets::textureManager::loader {

resourceManager::loader::ILoaderPtr LoaderFactoryTextureAtlas::create(const std::string& id, const std::string& path,
                                                 const platform::data::List& extra) {
    (void)extra;
    // With extra {"a.xml"} the XML path is "a.xml"; an empty list gives an empty path.
    return std::make_shared<LoaderTextureAtlasFile>(_files, _textures, id, path, extra.empty() ? std::string() : extra[0].asString());
}

}  // namespace core::assets::textureManager::loader
