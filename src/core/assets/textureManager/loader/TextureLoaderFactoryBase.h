#pragma once
#include <memory>

#include "core/assets/resourceManager/factory/ILoaderFactory.h"

namespace core::assets::fileManager {
class IFileManager;
}
namespace core::assets::textureManager {
class TextureManager;
}

namespace core::assets::textureManager::loader {

// What every texture loader factory holds: the file manager its loaders read
// through and the texture manager they hand their textures to.
class TextureLoaderFactoryBase : public resourceManager::factory::ILoaderFactory {
public:
    TextureLoaderFactoryBase(fileManager::IFileManager* files, std::weak_ptr<TextureManager> textures)
        : _files(files), _textures(std::move(textures)) {}

protected:
    fileManager::IFileManager* _files;
    std::weak_ptr<TextureManager> _textures;
};

}  // namespace core::assets::textureManager::loader
