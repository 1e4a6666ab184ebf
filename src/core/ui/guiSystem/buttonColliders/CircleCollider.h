#pragma once
#include "core/ui/guiSystem/buttonColliders/BaseCollider.h"

namespace core::ui::guiSystem::buttonColliders {

// A circle; its rim counts as inside.
class CircleCollider : public BaseCollider {
public:
    explicit CircleCollider(float r = 0) : radius(r) {}
    bool hitTestPoint(platform::scene::Point offset) const override {
        return offset.x * offset.x + offset.y * offset.y <= radius * radius;
    }

    float radius;
};

}  // namespace core::ui::guiSystem::buttonColliders
