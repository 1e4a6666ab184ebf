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
    changed();
    readjustSize();
}

void Image::setSmoothing(render::TextureSmoothing s) {
    if (s != _smoothing) _smoothing = s, changed();
}

void Image::readjustSize() { setLocalSize(_texture->frameWidth(), _texture->frameHeight()); }

void Image::render(render::Painter& painter) {
    Rectangle r = localRect();
    float x0 = r.x, y0 = r.y, x1 = r.right(), y1 = r.bottom();
    // A trimmed region draws its pixels at their place inside the frame, the
    // whole scaled when the image was sized differently from the frame.
    if (auto f = _texture->frame()) {
        Rectangle q = Quad::localRect();
        float sx = f->width != 0 ? q.width / f->width : 1, sy = f->height != 0 ? q.height / f->height : 1;
        x0 = -f->x * sx, y0 = -f->y * sy;
        x1 = x0 + _texture->width() * sx, y1 = y0 + _texture->height() * sy;
    }
    painter.batchRect(x0, y0, x1, y1, _texture.get(), _smoothing, cornerColors(), cornerAlphas());
}

}  // namespace platform::scene
