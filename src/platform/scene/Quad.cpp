#include "platform/scene/Quad.h"

namespace platform::scene {

Quad::Quad(float width, float height, uint32_t color) : _width(width), _height(height) { setColor(color); }

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const { return boundsOfLocalRect(localRect(), targetSpace); }

void Quad::fillCorners(render::QuadVertex out[4]) const {
    render::QuadVertex::rectCorners(out, localRect());
    for (size_t i = 0; i < 4; ++i) {
        out[i].setColor(_colors[i]);
        out[i].a = _alphas[i];
    }
}

void Quad::render(render::Painter& painter) {
    render::QuadVertex corners[4];
    fillCorners(corners);
    painter.batchQuad(corners, nullptr);
}

}  // namespace platform::scene
