/*
 * Collects quads in one vertex array and draws each run that shares texture, sampling, blend mode
 * and colour matrix with a single indexed call. begin resets the frame, batchQuad and batchRect
 * write corners in stage coordinates into room got from nextQuad, and finish draws what is left.
 * nextQuad flushes through finishQuadBatch when the key changes or the array is full. Clip changes
 * flush as well, because the scissor is context state and not part of the key. GPU objects belong
 * to one context generation and are rebuilt by ensureResources when it changes.
 */
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/texture/ConcreteTexture.h"
#include "platform/texture/Outline.h"
#include "platform/texture/Texture.h"

namespace platform::render {
using texture::Outline;

namespace {

constexpr int VERTEX_BYTES = 20;  // x, y, u, v as floats; r, g, b, a as bytes
// 16383 quads take 65532 vertices, so the highest index is 65531 and fits in uint16_t.
constexpr int MAX_QUADS = 16383;  // 16-bit indices

// Registers 0..3 are the rows of the matrix, so each output coordinate is one dot product. Arrays
// sent to vc must therefore be row by row.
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

// For premultiplied textures the vertex colour already carries its alpha, so this plain product
// stays premultiplied.
const char* QUAD_TINTED_FRAGMENT = R"(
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

// Untinted quads: no colour to carry or multiply.
const char* QUAD_UNTINTED_VERTEX = R"(
attribute vec4 va0;
attribute vec4 va2;
uniform vec4 vc[4];
varying vec2 v1;
void main() {
    vec4 p = vec4(va0.xy, 0.0, 1.0);
    gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p));
    v1 = va2.xy;
}
)";

const char* QUAD_UNTINTED_FRAGMENT = R"(
uniform sampler2D fs0;
varying vec2 v1;
void main() {
    gl_FragColor = texture2D(fs0, v1);
}
)";

// A colour matrix (fc0..fc3 the rows, fc4 the offsets) over the straight
// colour; fc5.x is 1 when colours are premultiplied.
const char* QUAD_MATRIX_FRAGMENT = R"(
uniform sampler2D fs0;
uniform vec4 fc[6];
varying vec4 v0;
varying vec2 v1;
void main() {
    vec4 c = texture2D(fs0, v1) * v0;
    if (fc[5].x > 0.5) c.rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    c = clamp(vec4(dot(fc[0], c), dot(fc[1], c), dot(fc[2], c), dot(fc[3], c)) + fc[4], 0.0, 1.0);
    if (fc[5].x > 0.5) c.rgb *= c.a;
    gl_FragColor = c;
}
)";

// The vertex colour takes the place of the texel, and no sampler is declared. The alpha test
// avoids dividing by zero for fully transparent colours.
const char* QUAD_MATRIX_COLOUR_FRAGMENT = R"(
uniform vec4 fc[6];
varying vec4 v0;
varying vec2 v1;
void main() {
    vec4 c = v0;
    if (fc[5].x > 0.5) c.rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    c = clamp(vec4(dot(fc[0], c), dot(fc[1], c), dot(fc[2], c), dot(fc[3], c)) + fc[4], 0.0, 1.0);
    if (fc[5].x > 0.5) c.rgb *= c.a;
    gl_FragColor = c;
}
)";

// Clamping comes first because converting an out-of-range float to uint8_t is undefined. Adding
// 0.5 rounds to nearest: 0.5 becomes 128.
uint8_t toByte(float c) { return uint8_t(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Tests for exact zeros and ones in the corner order top left, top right, bottom left, bottom
// right, as rectCorners writes them.
bool isWholeTexture(const float* uv) {
    return uv[0] == 0 && uv[1] == 0 && uv[2] == 1 && uv[3] == 0 && uv[4] == 0 && uv[5] == 1 && uv[6] == 1 &&
           uv[7] == 1;
}

}  // namespace

// Bit 0 of the corner number selects the right edge and bit 1 the bottom, so corner 2 is bottom
// left with u 0 and v 1. Alpha is left as the caller had it.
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

// The array gets its full size here and does not grow, so pointers from nextQuad stay good while a
// quad is written. Vertices are uploaded as raw bytes, which is why the struct must have no
// padding.
Painter::Painter(IGpuContext& context) : _context(context), _vertices(size_t(MAX_QUADS) * 4) {
    static_assert(sizeof(Vertex) == VERTEX_BYTES);
}

// Ids mean something only in the generation that made them, so after a loss or a rebuild there is
// nothing of ours to dispose. The context must outlive the painter.
Painter::~Painter() {
    if (_generation == _context.generation() && !_context.isLost()) {
        _context.disposeBuffer(_vertexBuffer);
        _context.disposeBuffer(_indexBuffer);
        _context.disposeProgram(_texturedProgram);
        _context.disposeProgram(_tintedProgram);
        _context.disposeProgram(_colourProgram);
        if (_matrixProgram) _context.disposeProgram(_matrixProgram);
        if (_matrixColourProgram) _context.disposeProgram(_matrixColourProgram);
    }
}

// Replaced ids are not disposed, as their objects went with the old generation. The index pattern
// is the same for all batches, so it is uploaded once per generation.
void Painter::ensureResources() {
    if (_generation == _context.generation()) return;
    _generation = _context.generation();
    _vertexBuffer = _context.createVertexBuffer();
    _indexBuffer = _context.createIndexBuffer();
    std::vector<uint16_t> indices(size_t(MAX_QUADS) * 6);
    for (int q = 0; q < MAX_QUADS; ++q) {
        // Quad 2 starts at vertex 8 and gets 8, 9, 10 and 9, 11, 10: two triangles sharing the
        // diagonal from top right to bottom left.
        uint16_t b = uint16_t(q * 4);
        uint16_t* i = &indices[size_t(q) * 6];
        i[0] = b, i[1] = uint16_t(b + 1), i[2] = uint16_t(b + 2);
        i[3] = uint16_t(b + 1), i[4] = uint16_t(b + 3), i[5] = uint16_t(b + 2);
    }
    _context.uploadIndexBuffer(_indexBuffer, indices.data(), indices.size());
    _texturedProgram = _context.createProgram(QUAD_UNTINTED_VERTEX, QUAD_UNTINTED_FRAGMENT);
    _tintedProgram = _context.createProgram(QUAD_VERTEX, QUAD_TINTED_FRAGMENT);
    _colourProgram = _context.createProgram(QUAD_VERTEX, QUAD_COLOUR_FRAGMENT);
    // Zero makes finishQuadBatch compile the matrix programs again on first use instead of using
    // ids of the old generation.
    _matrixProgram = _matrixColourProgram = 0;
}

void Painter::begin(float stageWidth, float stageHeight) {
    _stageWidth = stageWidth > 0 ? stageWidth : 1;
    _stageHeight = stageHeight > 0 ? stageHeight : 1;
    _state = State{};
    _clips.clear();
    // Quads not yet flushed are dropped. With a count of 0 nextQuad does not compare against the
    // old key, whose matrix pointer may be stale once the composed matrices are cleared.
    _quadCount = 0;
    _tinted = false;
    _composedMatrices.clear();
    ensureResources();
    _context.setScissor(std::nullopt);
}

// The matrix is kept by address, so the caller's object must live until the quads using it are
// flushed. Composed matrices stay until the next begin for the same reason, and their container
// must not move elements as it grows.
void Painter::enterColorMatrix(const ColorMatrix& matrix) {
    if (!_state.colorMatrix) {
        _state.colorMatrix = &matrix;
        return;
    }
    _composedMatrices.push_back(matrix.then(*_state.colorMatrix));
    _state.colorMatrix = &_composedMatrices.back();
}

void Painter::finish() {
    finishQuadBatch();
    _context.setScissor(std::nullopt);
}

// Waiting quads belong to the old clip and go out first. The clip is the bounding box in stage
// coordinates, so a rotated rectangle clips to its bounds, and intersecting with the parent means
// nesting can only narrow it.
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
    // Edges are rounded, not sizes, so clips that touch on the stage also touch in pixels. At a
    // scale of 2, x 10.3 and right 50.3 become 21 and 101, a width of 80.
    int x0 = int(std::floor(r.x * sx + 0.5f)), y0 = int(std::floor(r.y * sy + 0.5f));
    int x1 = int(std::floor(r.right() * sx + 0.5f)), y1 = int(std::floor(r.bottom() * sy + 0.5f));
    _context.setScissor(PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

// Returns room for four vertices, already counted in _quadCount, so the caller must fill all of
// them. On null nothing was added and the caller skips the quad.
Painter::Vertex* Painter::nextQuad(const texture::ConcreteTexture* root, TextureSmoothing smoothing) {
    BlendMode blend = _state.blendMode == BlendMode::Auto ? BlendMode::Normal : _state.blendMode;
    if (!root) smoothing = TextureSmoothing::Bilinear;  // no texture: sampling plays no part
    // Without mip maps trilinear sampling is bilinear sampling: one run holds both.
    else if (smoothing == TextureSmoothing::Trilinear && !root->mipMapping()) smoothing = TextureSmoothing::Bilinear;
    bool sameRun = _quadCount > 0 && _quadCount < MAX_QUADS && root == _keyRoot && smoothing == _keySmoothing &&
                   blend == _key.blend && _state.colorMatrix == _key.matrix;
    if (!sameRun) {
        BatchKey key;
        if (root) {
            key.textured = true;
            key.texture = root->gpuId();
            // Leaving before _key or the count is touched lets the current run continue with the
            // next quad.
            if (key.texture == 0) return nullptr;  // disposed or lost: nothing to show
            key.pma = root->premultipliedAlpha();
            key.repeat = root->repeat();
            key.mipMapped = root->mipMapping();
            key.smoothing = smoothing;
        }
        key.blend = blend;
        key.matrix = _state.colorMatrix;
        // Must come before _key is replaced, because the flush draws the waiting quads with the
        // old key.
        if (_quadCount > 0 && (!(key == _key) || _quadCount >= MAX_QUADS)) finishQuadBatch();
        _key = key;
        _keyRoot = root;
        _keySmoothing = smoothing;
    }
    ++_context.stats().quads;
    return &_vertices[size_t(_quadCount++) * 4];
}

void Painter::batchQuad(const QuadVertex corners[4], const texture::Texture* tex, TextureSmoothing smoothing) {
    const texture::Texture::Corners* base = tex ? &tex->corners() : nullptr;
    Vertex* out = nextQuad(base ? base->root : nullptr, smoothing);
    if (!out) return;
    const auto& m = _state.modelView;
    const float uvs[8] = {corners[0].u, corners[0].v, corners[1].u, corners[1].v,
                          corners[2].u, corners[2].v, corners[3].u, corners[3].v};
    // For the full texture the corner coordinates are taken ready-made, and other coordinates go
    // through adjustTexCoords one by one.
    bool whole = base && isWholeTexture(uvs);
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& c = corners[i];
        Vertex& o = out[i];
        o.x = m.a * c.x + m.c * c.y + m.tx;
        o.y = m.b * c.x + m.d * c.y + m.ty;
        o.u = c.u, o.v = c.v;
        if (whole) o.u = base->uv[2 * i], o.v = base->uv[2 * i + 1];
        else if (tex) tex->adjustTexCoords(o.u, o.v);
        float a = std::clamp(c.a * _state.alpha, 0.0f, 1.0f);
        // _key is that of this quad, since nextQuad has just set or matched it. White at alpha 0.5
        // gives 128, 128, 128, 128 when premultiplied and 255, 255, 255, 128 otherwise.
        float k = _key.pma ? a : 1.0f;
        // One such corner switches the whole batch to the tinted program. Opaque white quads in it
        // are unharmed, as their bytes multiply by one.
        if (c.r != 1 || c.g != 1 || c.b != 1 || a != 1) _tinted = true;
        o.rgba[0] = toByte(c.r * k), o.rgba[1] = toByte(c.g * k), o.rgba[2] = toByte(c.b * k), o.rgba[3] = toByte(a);
    }
}

void Painter::batchRect(float x0, float y0, float x1, float y1, const texture::Texture* tex,
                        TextureSmoothing smoothing, const uint32_t* rgb, const float* alpha) {
    const texture::Texture::Corners* base = tex ? &tex->corners() : nullptr;
    Vertex* out = nextQuad(base ? base->root : nullptr, smoothing);
    if (!out) return;
    const auto& m = _state.modelView;
    const bool evenRgb = !rgb || (rgb[0] == rgb[1] && rgb[0] == rgb[2] && rgb[0] == rgb[3]);
    const bool evenAlpha = !alpha || (alpha[0] == alpha[1] && alpha[0] == alpha[2] && alpha[0] == alpha[3]);
    // The outline (when the texture has one) shows the same pixels as the
    // rectangle: outside it every sample is transparent, which adds nothing
    // unless the blend mode replaces the pixels below. Uneven corner colours
    // would be spread over other triangles, and repeating textures read
    // across their edges.
    const Outline* outline = nullptr;
    if (base && _trimming && evenRgb && evenAlpha && !_key.repeat && _key.blend != BlendMode::None &&
        (!_key.matrix || _key.matrix->keepsTransparent())) {
        // Asked for only after the other conditions hold. A count of 0 means no outline, and the
        // full rectangle is drawn.
        const Outline& o = tex->outline();
        if (o.count) outline = &o;
    }
    if (outline) {
        const float w = x1 - x0, h = y1 - y0;
        for (int i = 0; i < 4; ++i) {
            // st holds fractions of the rectangle: with x0 10 and x1 110, 0.25 lands at 35.
            float lx = x0 + outline->st[2 * i] * w, ly = y0 + outline->st[2 * i + 1] * h;
            out[i].x = m.a * lx + m.c * ly + m.tx;
            out[i].y = m.b * lx + m.d * ly + m.ty;
            out[i].u = outline->uv[2 * i], out[i].v = outline->uv[2 * i + 1];
        }
    } else {
        const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
        for (int i = 0; i < 4; ++i) {
            out[i].x = m.a * xs[i] + m.c * ys[i] + m.tx;
            out[i].y = m.b * xs[i] + m.d * ys[i] + m.ty;
        }
        if (base) {
            for (int i = 0; i < 4; ++i) out[i].u = base->uv[2 * i], out[i].v = base->uv[2 * i + 1];
        } else {
            for (int i = 0; i < 4; ++i) out[i].u = float(i & 1), out[i].v = float((i >> 1) & 1);
        }
    }
    // Opaque white has the same bytes premultiplied or not, so they are filled directly. _tinted
    // stays untouched, which lets a textured batch of such quads use the shader without colour.
    bool plain = _state.alpha == 1;
    if (plain && rgb) plain = rgb[0] == 0xFFFFFF && rgb[1] == 0xFFFFFF && rgb[2] == 0xFFFFFF && rgb[3] == 0xFFFFFF;
    if (plain && alpha) plain = alpha[0] == 1 && alpha[1] == 1 && alpha[2] == 1 && alpha[3] == 1;
    if (plain) {
        for (int i = 0; i < 4; ++i) std::memset(out[i].rgba, 0xFF, 4);
        return;
    }
    _tinted = true;
    for (int i = 0; i < 4; ++i) {
        uint32_t c = rgb ? rgb[i] : 0xFFFFFF;
        float a = (alpha ? alpha[i] : 1.0f) * _state.alpha;
        // The division by 255 is undone in toByte: 128 at alpha 0.5, premultiplied, comes out as
        // 64. Clamping keeps an alpha above 1 from brightening the colour.
        float k = (_key.pma ? std::clamp(a, 0.0f, 1.0f) : 1.0f) / 255.0f;
        out[i].rgba[0] = toByte(float((c >> 16) & 0xFF) * k);
        out[i].rgba[1] = toByte(float((c >> 8) & 0xFF) * k);
        out[i].rgba[2] = toByte(float(c & 0xFF) * k);
        out[i].rgba[3] = toByte(a);
    }
}

// Gives the projection with the model view folded in, for vertices left in local coordinates.
// Stage y runs down and clip y up, hence the negative scale: y 0 maps to 1 and y equal to the
// stage height to -1.
void Painter::modelViewProjection(float rows[16]) const {
    const auto& m = _state.modelView;
    float sx = 2.0f / _stageWidth, sy = -2.0f / _stageHeight;
    float out[16] = {sx * m.a, sx * m.c, 0, sx * m.tx - 1,  //
                     sy * m.b, sy * m.d, 0, sy * m.ty + 1,  //
                     0,        0,        1, 0,              //
                     0,        0,        0, 1};
    std::copy(out, out + 16, rows);
}

// Sets the context directly. Waiting quads are not affected, because finishQuadBatch sets the
// factors of its own key before drawing.
void Painter::applyBlendMode(BlendMode mode, bool pma) {
    if (mode == BlendMode::Auto) mode = _state.blendMode == BlendMode::Auto ? BlendMode::Normal : _state.blendMode;
    _context.setBlendFactors(blendFactors(mode, pma));
}

void Painter::finishQuadBatch() {
    if (_quadCount == 0) return;
    ensureResources();
    // Only the filled part is sent: 3 quads are 12 vertices, or 240 bytes.
    _context.uploadVertexData(_vertexBuffer, _vertices.data(), size_t(_quadCount) * 4 * sizeof(Vertex));
    // The matrix programs use the vertex shader that reads va1, so they need the colour attribute
    // even when no quad is tinted.
    bool colour = !_key.textured || _tinted || _key.matrix;
    if (_key.matrix) {
        // A reference, so that a program compiled here is stored in the member and reused by later
        // batches.
        GpuId& program = _key.textured ? _matrixProgram : _matrixColourProgram;
        if (!program)
            program = _context.createProgram(QUAD_VERTEX,
                                             _key.textured ? QUAD_MATRIX_FRAGMENT : QUAD_MATRIX_COLOUR_FRAGMENT);
        _context.setProgram(program);
        float constants[24];
        // The rows as registers 0..3, the offsets as register 4, the alpha convention as register 5.
        const auto& m = _key.matrix->m;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) constants[row * 4 + col] = m[size_t(row) * 5 + size_t(col)];
        // Each matrix row holds four factors and then its offset, so the offset of row 1 is m[9]
        // and goes to constants[17], the second component of register 4.
        for (int row = 0; row < 4; ++row) constants[16 + row] = m[size_t(row) * 5 + 4];
        constants[20] = _key.pma ? 1.0f : 0.0f;
        constants[21] = constants[22] = constants[23] = 0;
        _context.setProgramConstants(ShaderStage::Fragment, 0, constants, 6);
    } else {
        _context.setProgram(!_key.textured ? _colourProgram : (_tinted ? _tintedProgram : _texturedProgram));
    }
    // The vertices already include the model view, so the projection alone is sent. This is what
    // lets quads with different transforms share a draw call.
    float sx = 2.0f / _stageWidth, sy = -2.0f / _stageHeight;
    float projection[16] = {sx, 0, 0, -1, 0, sy, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
    _context.setProgramConstants(ShaderStage::Vertex, 0, projection, 4);
    _context.setVertexAttribute(0, _vertexBuffer, 0, VertexFormat::Float2, VERTEX_BYTES);
    // Buffer 0 leaves attribute 1 unbound for the untinted program, which does not declare it.
    _context.setVertexAttribute(1, colour ? _vertexBuffer : 0, 16, VertexFormat::Bytes4, VERTEX_BYTES);
    _context.setVertexAttribute(2, _vertexBuffer, 8, VertexFormat::Float2, VERTEX_BYTES);
    if (_key.textured) _context.setTextureAt(0, _key.texture, _key.smoothing, _key.repeat, _key.mipMapped);
    _context.setBlendFactors(blendFactors(_key.blend, _key.pma));
    _context.drawTriangles(_indexBuffer, 0, _quadCount * 2);
    // Slot 0 and attributes 0 to 2 are unbound again, so a later draw through the same context
    // does not pick up this batch's texture or vertices.
    if (_key.textured) _context.setTextureAt(0, 0);
    for (int i = 0; i < 3; ++i) _context.setVertexAttribute(i, 0, 0, VertexFormat::Float4, 0);
    _quadCount = 0;
    _tinted = false;
}

}  // namespace platform::render
