/*
 * Describes the animation module and makes it depend on the assets module, whose managers
 * AnimationModule::initialize takes from the context.
 */
#include "core/animation/AnimationModuleInfo.h"

#include "core/animation/AnimationModule.h"
#include "core/assets/AssetsModule.h"

namespace core::animation {

AnimationModuleInfo::AnimationModuleInfo() : BaseModuleInfo(std::string(AnimationModule::MODULE_NAME)) {
    _version = "1.0.0 dev";
    addDependency(std::string(assets::AssetsModule::MODULE_NAME));
}

}  // namespace core::animation
