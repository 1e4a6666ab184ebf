/*
 * Hands out texture loaders through the common loader factory interface, passing on the two
 * managers it was built with.
 */
#pragma once
#include <memory>
#include <string_view>

#include "core/assets/resourceManager/factory/ILoaderFactory.h"

namespace core::assets::fileManager {
class IFileManager;
}
namespace core::assets::textureManager {
class TextureManager;
}

namespace core::assets::textureManager::loader {

class LoaderFactoryTexture : public resourceManager::factory::ILoaderFactory {
public:
    static constexpr std::string_view ID = "LoaderFactoryTexture";
    LoaderFactoryTexture(fileManager::IFileManager* files, std::weak_ptr<TextureManager> textures)
        : _files(files), _textures(std::move(textures)) {}
    resourceManager::loader::ILoaderPtr create(const std::string& id, const std::string& path,
                                               const platform::data::List& extra = {}) override;

private:
    // Not owned, and passed on to loaders without a null check.
    fileManager::IFileManager* _files;
    // Weak, so a factory does not keep the texture manager alive; a loader has to lock its copy
    // before use.
    std::weak_ptr<TextureManager> _textures;
};

}  // namespace core::assets::textureManager::loader
