/*
 * Holds a rectangle's size with a colour and alpha per corner and hands them to the painter as one
 * batch. Setters compare first, so changed() is called only for a real difference.
 */
#include "platform/scene/Quad.h"

namespace platform::scene {

Quad::Quad(float width, float height, uint32_t color) : _width(width), _height(height) { setColor(color); }

void Quad::setColor(uint32_t rgb) {
    // Drops the top byte before comparing: 0xFF112233 is stored as 0x112233.
    rgb &= 0xFFFFFF;
    if (_colors == std::array<uint32_t, 4>{rgb, rgb, rgb, rgb}) return;
    _colors.fill(rgb);
    changed();
}

void Quad::setVertexColor(int corner, uint32_t rgb) {
    // The mask wraps the corner into 0 to 3, so 5 means corner 1.
    uint32_t& c = _colors[size_t(corner & 3)];
    if (c != (rgb & 0xFFFFFF)) c = rgb & 0xFFFFFF, changed();
}

void Quad::setVertexAlpha(int corner, float a) {
    float& v = _alphas[size_t(corner & 3)];
    if (v != a) v = a, changed();
}

void Quad::setLocalSize(float w, float h) {
    if (w == _width && h == _height) return;
    _width = w;
    _height = h;
    changed();
}

// localRect is virtual, so a subclass that covers another area changes the bounds too.
Rectangle Quad::getBounds(const DisplayObject* targetSpace) const { return boundsOfLocalRect(localRect(), targetSpace); }

void Quad::render(render::Painter& painter) {
    Rectangle r = localRect();
    painter.batchRect(r.x, r.y, r.right(), r.bottom(), nullptr, render::TextureSmoothing::Bilinear, _colors.data(),
                      _alphas.data());
}

}  // namespace platform::scene
