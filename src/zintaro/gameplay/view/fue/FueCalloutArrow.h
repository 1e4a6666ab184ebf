#pragma once
#include <memory>

#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace core::assets::textureManager {
class ITextureManager;
}

namespace zintaro::gameplay::view::fue {

// The tutorial's pointing arrow. Its origin (the anchor) is the arrow's tip
// at the middle of the image's top edge: at rotation 0 the arrow hangs below
// the anchor, at pi/2 it lies to the left of it, at pi above it. Once placed
// it bounces away from the anchor by mri(30) along its own axis and back,
// once a second, on the animation clock, until it is destroyed. Lengths are
// texture pixels. It takes no touches.
class FueCalloutArrow : public platform::scene::Sprite {
public:
    static constexpr const char* REGION = "calloutArrow";
    static constexpr float IMAGE_SCALE = 0.8f;
    static constexpr double BOUNCE_TIME = 0.5;
    static constexpr double BOUNCE_DISTANCE = 30;  // design pixels

    // Hidden until placed; without the region (logged) it shows nothing.
    explicit FueCalloutArrow(::core::assets::textureManager::ITextureManager* textures);
    ~FueCalloutArrow() override;

    // Puts the anchor at (x, y) with the rotation (radians), shows the arrow and starts the bounce.
    void showAt(float x, float y, float rotation);
    // Stops the bounce, removes and disposes the image, then the arrow itself.
    void destroy();

    float targetX() const { return _targetX; }
    float targetY() const { return _targetY; }
    platform::scene::Image* image() const { return _image.get(); }

private:
    void bounceOut();
    void bounceBack();
    void stopTweens();

    std::shared_ptr<platform::scene::Image> _image;
    float _targetX = 0, _targetY = 0;
    float _bounceDistance = 0;
    bool _destroyed = false;
};

}  // namespace zintaro::gameplay::view::fue
