/*
 * Shrinks a child by the texture-set index before adding it to this layer or another container, so
 * art built in texture pixels appears at design size.
 */
#include "zintaro/ui/ContentLayer.h"

#include "zintaro/game/settings/AssetsList.h"

namespace zintaro::ui {

void ContentLayer::reverseScale(platform::scene::DisplayObject& child) {
    const float r = float(game::settings::AssetsList::resolutionIndex);
    // Works on the scale the child already has: with index 2, a scale of 1 becomes 0.5, and a
    // second call would make it 0.25.
    child.setScaleX(child.scaleX() / r);
    child.setScaleY(child.scaleY() / r);
}

platform::scene::DisplayObject* ContentLayer::addChildWithReverseScale(
    const std::shared_ptr<platform::scene::DisplayObject>& child) {
    return addChildWithReverseScaleToParent(child, *this);
}

platform::scene::DisplayObject* ContentLayer::addChildWithReverseScaleToParent(
    const std::shared_ptr<platform::scene::DisplayObject>& child, platform::scene::DisplayObjectContainer& parent) {
    if (!child) return nullptr;
    reverseScale(*child);
    return parent.addChild(child);
}

}  // namespace zintaro::ui
