/*
 * Builds the skeletal animation manager from services found in the application context and exposes
 * it under its interface name. The manager exists between initialize and destroy; outside that
 * span getRealization has nothing to return.
 */
#include "core/animation/AnimationModule.h"

#include "core/animation/AnimationModuleInfo.h"
#include "core/animation/skeletal/SkeletalAnimationManager.h"
#include "core/app/IApplicationContext.h"
#include "core/assets/fileManager/IFileManager.h"
#include "core/assets/resourceManager/IResourceManager.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Stage.h"

namespace core::animation {

AnimationModule::AnimationModule() {
    _interfaces.push_back(std::string(INTERFACE_SKELETAL_ANIMATION));
    _info = std::make_unique<AnimationModuleInfo>();
}

// Within a destructor the call resolves to this class's own destroy. Running it after an explicit
// destroy is harmless to the manager, whose pointer is null by then.
AnimationModule::~AnimationModule() { destroy(); }

void AnimationModule::initialize(app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    auto* textures = context.getRealization<assets::textureManager::ITextureManager>();
    auto* resources = context.getRealization<assets::resourceManager::IResourceManager>();
    auto* files = context.getRealization<assets::fileManager::IFileManager>();
    platform::events::EventDispatcher* stage = nullptr;
    // The stage is optional: without it the manager gets null, installs no frame listener, and its
    // clock is not advanced.
    if (const auto* v = params.find(PARAM_STAGE)) stage = v->as<platform::scene::Stage>();
    // It must be owned by a shared_ptr before initialize runs, because initialize calls
    // weak_from_this, which is empty during construction.
    _manager = std::make_shared<skeletal::SkeletalAnimationManager>(stage, resources, files, textures);
    _manager->initialize();
    handleModuleInitialization();
}

platform::data::Value AnimationModule::getRealization(std::string_view key) const {
    // An unknown key and a manager not yet created end the same way, with the logged error and an
    // empty value.
    if (key == INTERFACE_SKELETAL_ANIMATION && _manager)
        return platform::data::Value::ref<skeletal::ISkeletalAnimationManager>(_manager.get());
    platform::log::error("animation", "interface not registred");
    return {};
}

void AnimationModule::destroy() {
    // Resetting alone would not be enough: manager() lets others hold a share, and the frame
    // listener has to go even if the object lives on.
    if (_manager) _manager->destroy();
    _manager.reset();
    BaseModule::destroy();
}

}  // namespace core::animation
