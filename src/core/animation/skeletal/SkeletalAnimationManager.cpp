/*
 * Loads skeletal animation libraries, builds armatures from them and drives those armatures from
 * the stage's frame event. A library begins in createLibraryFromUrls, which queues a resource
 * under the loader's ID; the loader later delivers the parsed parts to createAnimation, which
 * files them in the factory under the library's name. getMovie then builds from that factory and
 * puts the result on the shared clock. initialize must come first, as it creates the factory and
 * registers the loader.
 */
#include "core/animation/skeletal/SkeletalAnimationManager.h"

#include "core/animation/skeletal/loader/LoaderFactorySkeletalAnimation.h"
#include "core/assets/resourceManager/IResourceManager.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"

namespace core::animation::skeletal {

using platform::events::Event;
using platform::events::ListenerKey;

SkeletalAnimationManager::SkeletalAnimationManager(platform::events::EventDispatcher* stage,
                                                   assets::resourceManager::IResourceManager* resources,
                                                   assets::fileManager::IFileManager* files,
                                                   assets::textureManager::ITextureManager* textures)
    : _stage(stage), _resources(resources), _files(files), _textures(textures) {}

// destroy touches the stage when a listener is installed, so the stage has to outlive this manager
// or destroy must have been called earlier.
SkeletalAnimationManager::~SkeletalAnimationManager() { destroy(); }

void SkeletalAnimationManager::initialize() {
    _imagePaths.clear();
    _factory = std::make_unique<platform::skeleton::SkeletonFactory>();
    // The loader factory gets a weak reference, so the resource manager's registration does not
    // keep this manager alive. Without a resource manager nothing is registered and libraries can
    // only come in through createAnimation.
    if (_resources)
        _resources->registeredFactory(std::string(loader::LoaderFactorySkeletalAnimation::ID),
                                      std::make_shared<loader::LoaderFactorySkeletalAnimation>(_files, _textures,
                                                                                               weak_from_this()));
    // The flag keeps a second initialize from adding a second listener, which could advance the
    // clock twice per frame.
    if (_stage && !_listening) {
        _listening = true;
        // The lambda holds a bare this, so the listener must be removed before the object dies.
        // The key names this as owner, which is what lets destroy find it.
        _stage->addEventListener(Event::ENTER_FRAME, ListenerKey::of(this, 1), [this](Event&) { _clock.advanceTime(-1); });
    }
}

void SkeletalAnimationManager::destroy() {
    if (_stage && _listening) _stage->removeListenersOf(this);
    // Clearing the flag makes repeated calls harmless and lets a later initialize listen again.
    // The factory and its libraries stay, so getMovie still builds, but the clock stands still.
    _listening = false;
}

assets::resourceManager::IResourcePtr SkeletalAnimationManager::createLibraryFromUrls(const std::string& name,
                                                                                     const std::string& imagePath,
                                                                                     const std::string& configPath,
                                                                                     const std::string& skeletonPath) {
    // Needs a resource manager and a prior initialize. The three paths travel without labels, so
    // their order (image, config, skeleton) is what tells the loader which is which.
    return _resources->createResource(std::string(loader::LoaderFactorySkeletalAnimation::ID), name,
                                      {platform::data::Value(imagePath), platform::data::Value(configPath),
                                       platform::data::Value(skeletonPath)});
}

bool SkeletalAnimationManager::createAnimation(const std::string& name,
                                               std::shared_ptr<platform::texture::TextureAtlas> atlas,
                                               const std::string& imagePath, const platform::data::Value&,
                                               const platform::data::Value& skeleton) {
    std::string error;
    auto data = platform::skeleton::SkeletonFactory::parseSkeletonData(skeleton, &error);
    // Both halves are checked before anything is stored, so a failed library leaves no partial
    // entry. If both are bad, the log shows the parser's error, not the missing atlas.
    if (!data || !atlas) {
        platform::log::error("animation", name + ": " + (data ? "no atlas" : error));
        return false;
    }
    // Remembered so that removeLibrary, which is given just the name, can find the texture again.
    _imagePaths[name] = imagePath;
    _factory->addSkeletonData(std::move(*data), name);
    _factory->addTextureAtlas(std::move(atlas), name);
    return true;
}

std::shared_ptr<platform::skeleton::Armature> SkeletalAnimationManager::getMovie(const std::string& library,
                                                                                 const std::string& skeleton) {
    if (!_factory) return nullptr;
    auto armature = _factory->buildArmature(skeleton, library);
    // A skeleton that could not be built gives null, which is kept off the clock and returned for
    // the caller to check.
    if (armature) _clock.add(armature);
    return armature;
}

void SkeletalAnimationManager::removeLibrary(const std::string& name) {
    if (!_factory) return;
    // The factory is asked to drop the name even when no image path is on record.
    _factory->removeSkeletonData(name);
    _factory->removeTextureAtlas(name);
    auto it = _imagePaths.find(name);
    if (it != _imagePaths.end()) {
        // The image stays with the texture manager (not disposed): other users may share it.
        if (_textures) _textures->removeTexture(it->second, false);
        // Erased last, because the path used above lives in this map entry.
        _imagePaths.erase(it);
    }
}

}  // namespace core::animation::skeletal
