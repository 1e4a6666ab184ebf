#pragma once
#include <array>
#include <cstdint>

#include "platform/render/Painter.h"
#include "platform/scene/DisplayObject.h"

namespace platform::scene {

// A rectangle of colour (0xRRGGBB per corner, corners in the order top left,
// top right, bottom left, bottom right). Width and height are its local size.
class Quad : public DisplayObject {
public:
    Quad(float width, float height, uint32_t color = 0xFFFFFF);

    uint32_t color() const { return _colors[0]; }
    void setColor(uint32_t rgb);
    uint32_t vertexColor(int corner) const { return _colors[size_t(corner & 3)]; }
    void setVertexColor(int corner, uint32_t rgb);
    float vertexAlpha(int corner) const { return _alphas[size_t(corner & 3)]; }
    void setVertexAlpha(int corner, float a);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(render::Painter& painter) override;

protected:
    // The local rectangle the quad covers.
    virtual Rectangle localRect() const { return {0, 0, _width, _height}; }
    void setLocalSize(float w, float h);
    const uint32_t* cornerColors() const { return _colors.data(); }
    const float* cornerAlphas() const { return _alphas.data(); }

private:
    float _width, _height;
    std::array<uint32_t, 4> _colors{};
    std::array<float, 4> _alphas{1, 1, 1, 1};
};

}  // namespace platform::scene
