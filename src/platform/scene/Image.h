#pragma once
#include <memory>

#include "platform/render/TextureSmoothing.h"
#include "platform/scene/Quad.h"
#include "platform/texture/Texture.h"

namespace platform::scene {

// A quad that shows a texture (or a region of one), tinted by its colour
// (0xFFFFFF: untinted). A trimmed region keeps its untrimmed frame's size.
class Image : public Quad {
public:
    explicit Image(std::shared_ptr<texture::Texture> texture);

    const std::shared_ptr<texture::Texture>& texture() const { return _texture; }
    // Shows another texture; the image's local size follows it.
    void setTexture(std::shared_ptr<texture::Texture> texture);
    // Sets the local size to the texture's (frame) size.
    void readjustSize();
    render::TextureSmoothing smoothing() const { return _smoothing; }
    void setSmoothing(render::TextureSmoothing s);

    void render(render::Painter& painter) override;

private:
    std::shared_ptr<texture::Texture> _texture;
    render::TextureSmoothing _smoothing = render::TextureSmoothing::Bilinear;
};

}  // namespace platform::scene
