#pragma once
#include <memory>

#include "platform/scene/Sprite.h"

namespace zintaro::ui {

// The content layer of a panel: a plain container that can show art built at
// the texture set's scale (r times the design size) at design size.
class ContentLayer : public platform::scene::Sprite {
public:
    // Multiplies the child's scale by 1 / the texture-set index, adds it on top
    // and returns it.
    platform::scene::DisplayObject* addChildWithReverseScale(const std::shared_ptr<platform::scene::DisplayObject>& child);
    // The same, into another container.
    platform::scene::DisplayObject* addChildWithReverseScaleToParent(
        const std::shared_ptr<platform::scene::DisplayObject>& child, platform::scene::DisplayObjectContainer& parent);
    // Multiplies the child's scale by 1 / the texture-set index.
    static void reverseScale(platform::scene::DisplayObject& child);
};

}  // namespace zintaro::ui
