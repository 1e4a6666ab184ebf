#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/texture/ConcreteTexture.h"
#include "platform/texture/Texture.h"

namespace platform::render {
namespace {

constexpr int FLOATS_PER_VERTEX = 8;  // x, y, r, g, b, a, u, v
constexpr int MAX_QUADS = 16383;      // 16-bit indices

const char* QUAD_VERTEX = R"(
attribute vec4 va0;
attribute vec4 va1;
attribute vec4 va2;
uniform vec4 vc[4];
varying vec4 v0;
varying vec2 v1;
void main() {
    vec4 p = vec4(va0.xy, 0.0, 1.0);
    gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p));
    v0 = va1;
    v1 = va2.xy;
}
)";

const char* QUAD_TEXTURED_FRAGMENT = R"(
uniform sampler2D fs0;
varying vec4 v0;
varying vec2 v1;
void main() {
    gl_FragColor = texture2D(fs0, v1) * v0;
}
)";

const char* QUAD_COLOUR_FRAGMENT = R"(
varying vec4 v0;
varying vec2 v1;
void main() {
    gl_FragColor = v0;
}
)";

}  // namespace

void QuadVertex::rectCorners(QuadVertex out[4], const scene::Rectangle& rect, uint32_t rgb) {
    const float xs[4] = {rect.x, rect.right(), rect.x, rect.right()};
    const float ys[4] = {rect.y, rect.y, rect.bottom(), rect.bottom()};
    for (int i = 0; i < 4; ++i) {
        out[i].x = xs[i];
        out[i].y = ys[i];
        out[i].u = (i & 1) ? 1.0f : 0.0f;
        out[i].v = (i & 2) ? 1.0f : 0.0f;
        out[i].setColor(rgb);
    }
}

void QuadVertex::setColor(uint32_t rgb) {
    r = float((rgb >> 16) & 0xFF) / 255.0f;
    g = float((rgb >> 8) & 0xFF) / 255.0f;
    b = float(rgb & 0xFF) / 255.0f;
}

Painter::Painter(IGpuContext& context) : _context(context) {}

Painter::~Painter() {
    if (_generation == _context.generation() && !_context.isLost()) {
        _context.disposeBuffer(_vertexBuffer);
        _context.disposeBuffer(_indexBuffer);
        _context.disposeProgram(_texturedProgram);
        _context.disposeProgram(_colourProgram);
    }
}

void Painter::ensureResources() {
    if (_generation == _context.generation()) return;
    _generation = _context.generation();
    _vertexBuffer = _context.createVertexBuffer();
    _indexBuffer = _context.createIndexBuffer();
    std::vector<uint16_t> indices(size_t(MAX_QUADS) * 6);
    for (int q = 0; q < MAX_QUADS; ++q) {
        uint16_t b = uint16_t(q * 4);
        uint16_t* i = &indices[size_t(q) * 6];
        i[0] = b, i[1] = uint16_t(b + 1), i[2] = uint16_t(b + 2);
        i[3] = uint16_t(b + 1), i[4] = uint16_t(b + 3), i[5] = uint16_t(b + 2);
    }
    _context.uploadIndexBuffer(_indexBuffer, indices.data(), indices.size());
    _texturedProgram = _context.createProgram(QUAD_VERTEX, QUAD_TEXTURED_FRAGMENT);
    _colourProgram = _context.createProgram(QUAD_VERTEX, QUAD_COLOUR_FRAGMENT);
}

void Painter::begin(float stageWidth, float stageHeight) {
    _stageWidth = stageWidth > 0 ? stageWidth : 1;
    _stageHeight = stageHeight > 0 ? stageHeight : 1;
    _state = State{};
    _stack.clear();
    _clips.clear();
    _vertices.clear();
    _quadCount = 0;
    ensureResources();
    _context.setScissor(std::nullopt);
}

void Painter::finish() {
    finishQuadBatch();
    _context.setScissor(std::nullopt);
}

void Painter::pushState() { _stack.push_back(_state); }

void Painter::popState() {
    if (_stack.empty()) return;
    _state = _stack.back();
    _stack.pop_back();
}

void Painter::enter(const scene::Matrix& childMatrix, float alpha, BlendMode mode) {
    _state.modelView = childMatrix.then(_state.modelView);
    _state.alpha *= alpha;
    if (mode != BlendMode::Auto) _state.blendMode = mode;
}

void Painter::pushClipRect(const scene::Rectangle& localRect) {
    finishQuadBatch();
    scene::Rectangle r = _state.modelView.transformBounds(localRect);
    if (!_clips.empty()) r = r.intersection(_clips.back());
    _clips.push_back(r);
    applyScissor();
}

void Painter::popClipRect() {
    if (_clips.empty()) return;
    finishQuadBatch();
    _clips.pop_back();
    applyScissor();
}

std::optional<scene::Rectangle> Painter::clipRect() const {
    if (_clips.empty()) return std::nullopt;
    return _clips.back();
}

void Painter::applyScissor() {
    if (_clips.empty()) {
        _context.setScissor(std::nullopt);
        return;
    }
    const auto& r = _clips.back();
    float sx = float(_context.backBufferWidth()) / _stageWidth, sy = float(_context.backBufferHeight()) / _stageHeight;
    int x0 = int(std::floor(r.x * sx + 0.5f)), y0 = int(std::floor(r.y * sy + 0.5f));
    int x1 = int(std::floor(r.right() * sx + 0.5f)), y1 = int(std::floor(r.bottom() * sy + 0.5f));
    _context.setScissor(PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

void Painter::batchQuad(const QuadVertex corners[4], const texture::Texture* tex, TextureSmoothing smoothing) {
    BatchKey key;
    const texture::ConcreteTexture* root = tex ? tex->root() : nullptr;
    if (tex) {
        key.textured = true;
        key.texture = root->gpuId();
        if (key.texture == 0) return;  // disposed or lost: nothing to show
        key.pma = root->premultipliedAlpha();
        key.repeat = root->repeat();
        key.mipMapped = root->mipMapping();
        key.smoothing = smoothing;
    }
    key.blend = _state.blendMode == BlendMode::Auto ? BlendMode::Normal : _state.blendMode;
    if (_quadCount > 0 && (!(key == _key) || _quadCount >= MAX_QUADS)) finishQuadBatch();
    _key = key;
    const auto& m = _state.modelView;
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& c = corners[i];
        scene::Point p = m.transform(c.x, c.y);
        float u = c.u, v = c.v;
        if (tex) tex->adjustTexCoords(u, v);
        float a = c.a * _state.alpha;
        float k = key.pma ? a : 1.0f;
        float vals[FLOATS_PER_VERTEX] = {p.x, p.y, c.r * k, c.g * k, c.b * k, a, u, v};
        _vertices.insert(_vertices.end(), vals, vals + FLOATS_PER_VERTEX);
    }
    ++_quadCount;
    ++_context.stats().quads;
}

void Painter::modelViewProjection(float rows[16]) const {
    const auto& m = _state.modelView;
    float sx = 2.0f / _stageWidth, sy = -2.0f / _stageHeight;
    float out[16] = {sx * m.a, sx * m.c, 0, sx * m.tx - 1,  //
                     sy * m.b, sy * m.d, 0, sy * m.ty + 1,  //
                     0,        0,        1, 0,              //
                     0,        0,        0, 1};
    std::copy(out, out + 16, rows);
}

void Painter::applyBlendMode(BlendMode mode, bool pma) {
    if (mode == BlendMode::Auto) mode = _state.blendMode == BlendMode::Auto ? BlendMode::Normal : _state.blendMode;
    _context.setBlendFactors(blendFactors(mode, pma));
}

void Painter::finishQuadBatch() {
    if (_quadCount == 0) return;
    ensureResources();
    _context.uploadVertexBuffer(_vertexBuffer, _vertices.data(), _vertices.size());
    _context.setProgram(_key.textured ? _texturedProgram : _colourProgram);
    float sx = 2.0f / _stageWidth, sy = -2.0f / _stageHeight;
    float projection[16] = {sx, 0, 0, -1, 0, sy, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
    _context.setProgramConstants(ShaderStage::Vertex, 0, projection, 4);
    _context.setVertexBufferAt(0, _vertexBuffer, 0, 2, FLOATS_PER_VERTEX);
    _context.setVertexBufferAt(1, _vertexBuffer, 2, 4, FLOATS_PER_VERTEX);
    _context.setVertexBufferAt(2, _vertexBuffer, 6, 2, FLOATS_PER_VERTEX);
    if (_key.textured) _context.setTextureAt(0, _key.texture, _key.smoothing, _key.repeat, _key.mipMapped);
    _context.setBlendFactors(blendFactors(_key.blend, _key.pma));
    _context.drawTriangles(_indexBuffer, 0, _quadCount * 2);
    if (_key.textured) _context.setTextureAt(0, 0);
    for (int i = 0; i < 3; ++i) _context.setVertexBufferAt(i, 0, 0, 0, 0);
    _vertices.clear();
    _quadCount = 0;
}

}  // namespace platform::render
