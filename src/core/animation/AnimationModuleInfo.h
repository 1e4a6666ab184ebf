/*
 * Declares the animation module's descriptor, which fixes name, version and dependency itself.
 */
#pragma once
#include "core/modules/BaseModuleInfo.h"

namespace core::animation {

class AnimationModuleInfo : public modules::BaseModuleInfo {
public:
    AnimationModuleInfo();
};

}  // namespace core::animation
