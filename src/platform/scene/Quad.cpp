#include "platform/scene/Quad.h"

namespace platform::scene {

Quad::Quad(float width, float height, uint32_t color) : _width(width), _height(height) { setColor(color); }

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const { return boundsOfLocalRect(localRect(), targetSpace); }

void Quad::render(render::Painter& painter) {
    Rectangle r = localRect();
    painter.batchRect(r.x, r.y, r.right(), r.bottom(), nullptr, render::TextureSmoothing::Bilinear, _colors.data(),
                      _alphas.data());
}

}  // namespace platform::scene
