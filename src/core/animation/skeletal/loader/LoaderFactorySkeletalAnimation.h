/*
 * Declares the factory through which the resource system can make skeletal animation loaders
 * without knowing their class. It carries the services such a loader needs and passes them to each
 * one it creates.
 */
#pragma once
#include <memory>
#include <string_view>

#include "core/assets/resourceManager/factory/ILoaderFactory.h"

namespace core::assets::fileManager {
class IFileManager;
}
namespace core::assets::textureManager {
class ITextureManager;
}

namespace core::animation::skeletal {
class ISkeletalAnimationManager;
}

namespace core::animation::skeletal::loader {

class LoaderFactorySkeletalAnimation : public assets::resourceManager::factory::ILoaderFactory {
public:
    static constexpr std::string_view ID = "LoaderFactorySkeletalAnimation";
    LoaderFactorySkeletalAnimation(assets::fileManager::IFileManager* files,
                                   assets::textureManager::ITextureManager* textures,
                                   std::weak_ptr<ISkeletalAnimationManager> manager)
        : _files(files), _textures(textures), _manager(std::move(manager)) {}
    // extra: the image path, the atlas description path, the skeleton path.
    assets::resourceManager::loader::ILoaderPtr create(const std::string& id, const std::string& name,
                                                       const platform::data::List& extra = {}) override;

private:
    // Borrowed, and copied into each loader, so both services must outlive the loaders as well as
    // the factory.
    assets::fileManager::IFileManager* _files;
    assets::textureManager::ITextureManager* _textures;
    // Weak, so neither the factory nor its loaders keep the manager alive; a loader locks it when
    // its data is ready.
    std::weak_ptr<ISkeletalAnimationManager> _manager;
};

}  // namespace core::animation::skeletal::loader
