/*
 * Declares the loader for one skeletal library, a state machine driven by completion events from a
 * file list and an atlas resource. `_listLoaded` and `_atlas` record which half has arrived, and
 * `_ended` closes the load for good. It needs a shared_ptr owner, since load() takes a shared
 * pointer to itself.
 */
#pragma once
#include <memory>
#include <string>

#include "core/assets/fileManager/FileList.h"
#include "core/assets/resourceManager/IResource.h"
#include "core/assets/resourceManager/loader/Loader.h"
#include "platform/texture/TextureAtlas.h"

namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::animation::skeletal {
class ISkeletalAnimationManager;
}

namespace core::animation::skeletal::loader {

// Loads one library: the skeleton and atlas description files side by side
// with the atlas itself, then hands both halves to the manager.
class LoaderSkeletalAnimation : public assets::resourceManager::loader::Loader {
public:
    LoaderSkeletalAnimation(assets::fileManager::IFileManager* files, assets::textureManager::ITextureManager* textures,
                            std::weak_ptr<ISkeletalAnimationManager> manager, std::string id, std::string name,
                            std::string imagePath, std::string configPath, std::string skeletonPath);
    ~LoaderSkeletalAnimation() override;
    void load() override;

private:
    void onListComplete();
    void onAtlasComplete();
    void build();
    void fail(const std::string& text);
    void stopListening();

    assets::textureManager::ITextureManager* _textures;
    std::weak_ptr<ISkeletalAnimationManager> _manager;
    // Also the key under which the finished atlas is looked up in the texture manager.
    std::string _imagePath;
    std::string _configPath;
    std::string _skeletonPath;
    std::shared_ptr<assets::fileManager::FileList> _list;
    assets::resourceManager::IResourcePtr _atlasResource;
    // Non-null means that the atlas half is done; it plays the part `_listLoaded` plays for the
    // files.
    std::shared_ptr<platform::texture::TextureAtlas> _atlas;
    bool _listLoaded = false;
    // Never goes back to false, so a loader serves for one load.
    bool _ended = false;
};

}  // namespace core::animation::skeletal::loader
