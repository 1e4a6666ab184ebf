/*
 * Holds one glow image stretched to the size it is given, and follows its target through
 * FollowedSprite. Calling initialize again replaces the image.
 */
#include "zintaro/gameplay/view/board/tiles/TileHighlightView.h"

#include "platform/texture/Texture.h"

namespace zintaro::gameplay::view::board::tiles {

void TileHighlightView::initialize(int width, int height, std::shared_ptr<platform::texture::Texture> texture) {
    if (_image) _image->removeFromParent(true);
    _image.reset();
    // Without a texture the view stays empty but usable.
    if (!texture) return;
    _image = std::make_shared<platform::scene::Image>(texture);
    _image->setBlendMode(platform::render::BlendMode::Add);
    // A width of 80 over a 40 pixel frame gives scale 2.
    _image->setScaleX(float(width) / texture->frameWidth());
    _image->setScaleY(float(height) / texture->frameHeight());
    _image->setTouchable(false);
    addChild(_image);
}

void TileHighlightView::dispose() {
    if (isDisposed()) return;
    FollowedSprite::dispose();
    _image.reset();
}

}  // namespace zintaro::gameplay::view::board::tiles
