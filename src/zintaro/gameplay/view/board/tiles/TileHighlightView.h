#pragma once
#include <memory>

#include "zintaro/gameplay/view/board/tiles/FollowedSprite.h"

namespace platform::texture {
class Texture;
}

namespace zintaro::gameplay::view::board::tiles {

// The glow over a hovered or highlighted tile: one additive image.
class TileHighlightView : public FollowedSprite {
public:
    using FollowedSprite::FollowedSprite;
    // Whole pixels: fractions of the size are cut.
    void initialize(int width, int height, std::shared_ptr<platform::texture::Texture> texture);
    platform::scene::Image* image() const { return _image.get(); }
    void dispose() override;

private:
    std::shared_ptr<platform::scene::Image> _image;
};

}  // namespace zintaro::gameplay::view::board::tiles
