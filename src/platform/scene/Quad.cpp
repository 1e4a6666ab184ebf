#include "platform/scene/Quad.h"

namespace platform::scene {

Quad::Quad(float width, float height, uint32_t color) : _width(width), _height(height) { setColor(color); }

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const { return boundsOfLocalRect(localRect(), targetSpace); }

void Quad::fillCorners(render::QuadVertex out[4]) const {
    Rectangle r = localRect();
    const float xs[4] = {r.x, r.right(), r.x, r.right()};
    const float ys[4] = {r.y, r.y, r.bottom(), r.bottom()};
    for (int i = 0; i < 4; ++i) {
        auto& v = out[i];
        v.x = xs[i];
        v.y = ys[i];
        v.u = (i & 1) ? 1.0f : 0.0f;
        v.v = (i & 2) ? 1.0f : 0.0f;
        uint32_t c = _colors[size_t(i)];
        v.r = float((c >> 16) & 0xFF) / 255.0f;
        v.g = float((c >> 8) & 0xFF) / 255.0f;
        v.b = float(c & 0xFF) / 255.0f;
        v.a = _alphas[size_t(i)];
    }
}

void Quad::render(render::Painter& painter) {
    render::QuadVertex corners[4];
    fillCorners(corners);
    painter.batchQuad(corners, nullptr);
}

}  // namespace platform::scene
