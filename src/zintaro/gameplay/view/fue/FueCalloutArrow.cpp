/*
 * Shows the tutorial's arrow and keeps it swinging away from its target and back. showAt stores
 * the target and starts bounceOut; each half of the bounce is a tween of its own whose completion
 * starts the other half, until destroy breaks the chain. Both halves aim at points worked out from
 * the stored target and not from where the arrow stands, so the swing does not drift.
 */
#include "zintaro/gameplay/view/fue/FueCalloutArrow.h"

#include <cmath>

#include "core/assets/textureManager/ITextureManager.h"
#include "platform/log/Log.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/settings/AssetsList.h"

namespace zintaro::gameplay::view::fue {

using platform::tween::Ease;
using platform::tween::Juggler;

FueCalloutArrow::FueCalloutArrow(::core::assets::textureManager::ITextureManager* textures) {
    setName("calloutArrow");
    setVisible(false);
    setTouchable(false);
    // With a resolutionIndex of 2 the 30 design pixels become 60 texture pixels.
    _bounceDistance = float(BOUNCE_DISTANCE * game::settings::AssetsList::resolutionIndex);
    auto texture = textures ? textures->getTextureInAtlas(REGION) : nullptr;
    if (!texture) {
        platform::log::error("tutorial", std::string("the region \"") + REGION + "\" is in no loaded atlas; the arrow shows nothing");
        return;
    }
    _image = std::make_shared<platform::scene::Image>(texture);
    // The art points down; turned over, its tip is the top edge's middle, the anchor.
    _image->setScaleX(IMAGE_SCALE);
    _image->setScaleY(-IMAGE_SCALE);
    _image->setX(-_image->width() / 2);
    // The negative scale makes the image reach upwards from its own y, so it is moved down by its
    // height to bring its top edge to 0.
    _image->setY(_image->height());
    addChild(_image);
}

FueCalloutArrow::~FueCalloutArrow() = default;

void FueCalloutArrow::stopTweens() {
    Juggler::main().killTweensOf(static_cast<DisplayObject*>(this));
}

void FueCalloutArrow::showAt(float x, float y, float rotation) {
    if (_destroyed) return;
    _targetX = x;
    _targetY = y;
    setPosition(x, y);
    setRotation(rotation);
    setAlpha(1);
    setVisible(true);
    // Also serves a repeated showAt: the tween still running towards the old target is killed in
    // there.
    bounceOut();
}

void FueCalloutArrow::bounceOut() {
    if (_destroyed) return;
    // Leaves one tween at a time on the arrow; two would pull x and y in different directions.
    stopTweens();
    auto self = std::static_pointer_cast<FueCalloutArrow>(shared());
    if (!self) return;
    // The offset follows the arrow's own axis. For a distance of 30, rotation 0 gives (0, 30),
    // straight down, and pi/2 gives (-30, 0), to the left.
    const double r = rotation();
    // The callback holds the arrow weakly, so it does not by itself keep it alive and does nothing
    // once it is gone.
    std::weak_ptr<FueCalloutArrow> weak = self;
    Juggler::main()
        .tween(self, BOUNCE_TIME, Ease::QUAD_OUT)
        ->animate("x", _targetX - std::sin(r) * _bounceDistance)
        .animate("y", _targetY + std::cos(r) * _bounceDistance)
        .onComplete([weak] {
            if (auto arrow = weak.lock()) arrow->bounceBack();
        });
}

void FueCalloutArrow::bounceBack() {
    if (_destroyed) return;
    stopTweens();
    auto self = std::static_pointer_cast<FueCalloutArrow>(shared());
    if (!self) return;
    std::weak_ptr<FueCalloutArrow> weak = self;
    Juggler::main()
        .tween(self, BOUNCE_TIME, Ease::QUAD_IN)
        ->animate("x", _targetX)
        .animate("y", _targetY)
        .onComplete([weak] {
            if (auto arrow = weak.lock()) arrow->bounceOut();
        });
}

void FueCalloutArrow::destroy() {
    if (_destroyed) return;
    // Set before the rest, so a half that completes late starts no new tween.
    _destroyed = true;
    // Leaving the parent can drop the last reference, so one is held until the function returns.
    auto keep = shared();
    stopTweens();
    if (_image) {
        _image->removeFromParent(true);
        _image.reset();
    }
    removeFromParent(true);
}

}  // namespace zintaro::gameplay::view::fue
