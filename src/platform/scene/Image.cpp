#include "platform/scene/Image.h"

#include <stdexcept>

namespace platform::scene {

Image::Image(std::shared_ptr<texture::Texture> texture) : Quad(1, 1), _texture(std::move(texture)) {
    if (!_texture) throw std::invalid_argument("Texture cannot be null");
    readjustSize();
}

void Image::setTexture(std::shared_ptr<texture::Texture> texture) {
    if (!texture) throw std::invalid_argument("Texture cannot be null");
    if (texture == _texture) return;
    _texture = std::move(texture);
    readjustSize();
}

void Image::readjustSize() { setLocalSize(_texture->frameWidth(), _texture->frameHeight()); }

void Image::render(render::Painter& painter) {
    render::QuadVertex corners[4];
    fillCorners(corners);
    // A trimmed region draws its pixels at their place inside the frame, the
    // whole scaled when the image was sized differently from the frame.
    if (auto f = _texture->frame()) {
        Rectangle r = Quad::localRect();
        float sx = f->width != 0 ? r.width / f->width : 1, sy = f->height != 0 ? r.height / f->height : 1;
        float x0 = -f->x * sx, y0 = -f->y * sy;
        float x1 = x0 + _texture->width() * sx, y1 = y0 + _texture->height() * sy;
        const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
        for (int i = 0; i < 4; ++i) corners[i].x = xs[i], corners[i].y = ys[i];
    }
    painter.batchQuad(corners, _texture.get(), _smoothing);
}

}  // namespace platform::scene
