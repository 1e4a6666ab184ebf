#pragma once
// Scenes shared by the render tests: a small generated atlas and a display
// object that draws its own mesh.
#include <memory>
#include <string>

#include "platform/render/Painter.h"
#include "platform/scene/DisplayObject.h"
#include "platform/texture/AtfData.h"
#include "platform/texture/ConcreteTexture.h"
#include "platform/texture/TextureAtlas.h"

namespace testscenes {

using namespace platform;

// A 128 x 64 container texture with four 16 x 16 cells (red, green, blue and a
// white-to-black gradient with a transparent corner) and a 32 x 16 "arrow"
// (a yellow triangle pointing right on transparent), 4 pixels apart so that
// smoothing never reaches a neighbour.
inline std::unique_ptr<texture::TextureAtlas> makeAtlas(uint32_t tint = 0) {
    texture::BitmapData bd(128, 64, 0);
    const uint32_t cells[3] = {0xFFE03030, 0xFF30C040, 0xFF3050E0};
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) bd.setPixel32(c * 20 + x, y, cells[c] ^ tint);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t g = uint32_t(255 - x * 16);
            uint32_t a = (x < 4 && y < 4) ? 0 : 255;
            bd.setPixel32(60 + x, y, (a << 24) | (g << 16) | (g << 8) | g);
        }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            if (std::abs(y - 8) * 4 <= 32 - x) bd.setPixel32(x, 20 + y, 0xFFF0D020);
    // Made in memory, so a lost context has it made again.
    auto tex = texture::ConcreteTexture::fromAtfData(
        texture::AtfData::encodeWithMipChain(bd), 1, false,
        [bd](texture::ConcreteTexture& t) { t.uploadAtfData(texture::AtfData::encodeWithMipChain(bd)); });
    std::string error;
    auto atlas = texture::TextureAtlas::fromXml(tex, R"(<TextureAtlas imagePath="test.atf">
        <SubTexture name="red" x="0" y="0" width="16" height="16"/>
        <SubTexture name="green" x="20" y="0" width="16" height="16"/>
        <SubTexture name="blue" x="40" y="0" width="16" height="16"/>
        <SubTexture name="gradient" x="60" y="0" width="16" height="16"/>
        <SubTexture name="arrow" x="0" y="20" width="32" height="16"/>
      </TextureAtlas>)", "test.xml", &error);
    return atlas;
}

// A triangle mesh in one colour, drawn through its own buffers and program.
class Triangle : public scene::DisplayObject {
public:
    Triangle(float size, float r, float g, float b) : _size(size), _colour{r, g, b, 1} {}
    scene::Rectangle getBounds(const DisplayObject* space) const override {
        return boundsOfLocalRect({0, 0, _size, _size}, space);
    }
    void render(render::Painter& painter) override {
        painter.finishQuadBatch();
        auto& ctx = painter.context();
        if (_generation != ctx.generation()) {
            _generation = ctx.generation();
            _vertices = ctx.createVertexBuffer();
            _indices = ctx.createIndexBuffer();
            float v[9] = {0, 0, 0, _size, 0, 0, 0, _size, 0};
            uint16_t i[3] = {0, 1, 2};
            ctx.uploadVertexBuffer(_vertices, v, 9);
            ctx.uploadIndexBuffer(_indices, i, 3);
            _program = ctx.createProgram(
                "attribute vec4 va0; uniform vec4 vc[5]; void main() { vec4 p = vec4(va0.xyz, 1.0);"
                " gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p)); }",
                "uniform vec4 fc[2]; void main() { gl_FragColor = fc[1] * fc[0].w; }");
        }
        float mvp[16];
        painter.modelViewProjection(mvp);
        ctx.setProgram(_program);
        ctx.setProgramConstants(render::ShaderStage::Vertex, 0, mvp, 4);
        float alpha[4] = {1, 1, 1, painter.state().alpha};
        ctx.setProgramConstants(render::ShaderStage::Fragment, 0, alpha, 1);
        ctx.setProgramConstants(render::ShaderStage::Fragment, 1, _colour, 1);
        ctx.setVertexBufferAt(0, _vertices, 0, 3, 3);
        painter.applyBlendMode(blendMode(), true);
        ctx.drawTriangles(_indices, 0, -1);
        ctx.setVertexBufferAt(0, 0, 0, 0, 0);
    }

private:
    float _size;
    float _colour[4];
    uint64_t _generation = 0;
    render::GpuId _vertices = 0, _indices = 0, _program = 0;
};

}  // namespace testscenes
