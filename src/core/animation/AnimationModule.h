/*
 * Declares the module that owns the skeletal animation manager and ties its lifetime to initialize
 * and destroy. Other modules reach the manager as an interface by key, while manager() gives the
 * concrete type.
 */
#pragma once
#include <memory>
#include <string_view>

#include "core/animation/skeletal/ISkeletalAnimationManager.h"
#include "core/modules/BaseModule.h"

namespace core::animation {

namespace skeletal {
class SkeletalAnimationManager;
}

// The skeletal-animation service, on the assets module's managers.
class AnimationModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "AnimationModule";
    static constexpr std::string_view INTERFACE_SKELETAL_ANIMATION = skeletal::ISkeletalAnimationManager::QUALIFIED_NAME;
    static constexpr std::string_view PARAM_STAGE = "stage";

    AnimationModule();
    ~AnimationModule() override;

    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;
    void destroy() override;

    // Null before initialize and after destroy. A copy of the pointer keeps the manager object
    // alive, but not its frame listener once the module is destroyed.
    const std::shared_ptr<skeletal::SkeletalAnimationManager>& manager() const { return _manager; }

private:
    std::shared_ptr<skeletal::SkeletalAnimationManager> _manager;
};

}  // namespace core::animation
