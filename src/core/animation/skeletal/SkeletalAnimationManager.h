/*
 * Declares the service that keeps skeletal libraries by name and serves armatures from them. A
 * library comes in either through the resource that createLibraryFromUrls() returns or directly
 * through createAnimation(), which takes an atlas and two parsed descriptions; getMovie() then
 * asks for an armature by library and skeleton name. One skeleton factory and one clock belong to
 * the manager, while the stage and the asset services are borrowed from outside.
 */
#pragma once
#include <map>
#include <memory>
#include <string>

#include "core/animation/skeletal/ISkeletalAnimationManager.h"
#include "platform/events/EventDispatcher.h"
#include "platform/skeleton/SkeletonFactory.h"
#include "platform/skeleton/WorldClock.h"

namespace core::assets::fileManager {
class IFileManager;
}
namespace core::assets::resourceManager {
class IResourceManager;
}
namespace core::assets::textureManager {
class ITextureManager;
}

namespace core::animation::skeletal {

// shared_from_this() and weak_from_this() work only while a shared_ptr owns the manager, so create
// it with std::make_shared; on a stack object shared_from_this() throws std::bad_weak_ptr.
class SkeletalAnimationManager : public ISkeletalAnimationManager,
                                 public std::enable_shared_from_this<SkeletalAnimationManager> {
public:
    // `stage` sends the frame events that drive the clock (none: the clock stands).
    SkeletalAnimationManager(platform::events::EventDispatcher* stage, assets::resourceManager::IResourceManager* resources,
                             assets::fileManager::IFileManager* files, assets::textureManager::ITextureManager* textures);
    ~SkeletalAnimationManager() override;

    void initialize() override;
    void destroy() override;
    assets::resourceManager::IResourcePtr createLibraryFromUrls(const std::string& name, const std::string& imagePath,
                                                                const std::string& configPath,
                                                                const std::string& skeletonPath) override;
    void removeLibrary(const std::string& name) override;
    // LoaderSkeletalAnimation treats false as a failed load. The atlas comes as a shared_ptr, so
    // it can be kept after the loader has gone.
    bool createAnimation(const std::string& name, std::shared_ptr<platform::texture::TextureAtlas> atlas,
                         const std::string& imagePath, const platform::data::Value& description,
                         const platform::data::Value& skeleton) override;
    std::shared_ptr<platform::skeleton::Armature> getMovie(const std::string& library,
                                                           const std::string& skeleton) override;

    platform::skeleton::WorldClock& clock() { return _clock; }
    // Null while `_factory` is empty; the caller must not delete the result or keep it beyond the
    // manager.
    const platform::skeleton::SkeletonFactory* factory() const { return _factory.get(); }
    assets::textureManager::ITextureManager* textures() const { return _textures; }

private:
    // Plain pointers, so nothing here keeps these four services alive: they have to outlive their
    // use by the manager.
    platform::events::EventDispatcher* _stage;
    assets::resourceManager::IResourceManager* _resources;
    assets::fileManager::IFileManager* _files;
    assets::textureManager::ITextureManager* _textures;
    std::unique_ptr<platform::skeleton::SkeletonFactory> _factory;
    platform::skeleton::WorldClock _clock;
    std::map<std::string, std::string> _imagePaths;
    bool _listening = false;
};

}  // namespace core::animation::skeletal
