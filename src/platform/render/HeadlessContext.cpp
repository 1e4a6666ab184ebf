/*
 * Keeps counters and, when fingerprinting is on, a running hash of draw calls that put nothing on
 * a screen. Uploads leave a content hash per buffer or texture in _contents, the setters fill
 * _state, and drawTriangles folds both into _digest. clear starts a frame by resetting _state and
 * reseeding _digest, so a frame's state has to be set after it. On a lost context creating,
 * uploading and drawing throw until recreate is called.
 */
#include "platform/render/HeadlessContext.h"

#include "platform/render/GpuError.h"
#include "platform/texture/BitmapData.h"

namespace platform::render {

namespace {
// Hashes start from this value, so a buffer given zero bytes differs from an id with no entry, for
// which contentOf returns 0.
constexpr uint64_t FNV_OFFSET = 1469598103934665603ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;
}  // namespace

void HeadlessContext::check() const {
    if (_lost) throw MissingContextError();
}

GpuId HeadlessContext::newId() {
    check();
    return _next++;
}

// FNV-1a: xor in a byte, then multiply, wrapping modulo 2^64. The result depends on byte order, so
// callers must pass their fields in a fixed sequence.
void HeadlessContext::mix(const void* data, size_t bytes, uint64_t& into) const {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i) into = (into ^ p[i]) * FNV_PRIME;
}

void HeadlessContext::remember(GpuId buffer, const void* data, size_t bytes) {
    check();
    if (!_fingerprinting) return;
    uint64_t& h = _contents[buffer];
    // Restarting from the seed makes the hash depend on the latest upload alone, so a buffer
    // refilled with the same bytes hashes the same.
    h = FNV_OFFSET;
    mix(data, bytes, h);
}

uint64_t HeadlessContext::contentOf(GpuId id) const {
    auto it = _contents.find(id);
    return it == _contents.end() ? 0 : it->second;
}

void HeadlessContext::configureBackBuffer(int width, int height) {
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
}

void HeadlessContext::clear(float r, float g, float b, float a) {
    check();
    _state = State{};
    if (!_fingerprinting) return;
    _digest = FNV_OFFSET;
    const float colour[4] = {r, g, b, a};
    mix(colour, sizeof colour, _digest);
    mix(&_width, sizeof _width, _digest);
    mix(&_height, sizeof _height, _digest);
}

GpuId HeadlessContext::createTexture(int, int, bool) {
    GpuId id = newId();
    _textures.insert(id);
    if (_fingerprinting) _contents[id] = FNV_OFFSET;
    return id;
}

void HeadlessContext::uploadTexture(GpuId texture, int level, int, int, const uint8_t*) {
    check();
    // Counting level 0 alone makes a texture with its whole mip chain one upload.
    if (level == 0) ++_stats.textureUploads;
    // Which pixels came is not read: every upload counts as new ones.
    auto it = _contents.find(texture);
    if (it != _contents.end()) mix(&level, sizeof level, it->second);
}

void HeadlessContext::disposeTexture(GpuId texture) {
    _textures.erase(texture);
    _contents.erase(texture);
}

void HeadlessContext::uploadVertexBuffer(GpuId buffer, const float* data, size_t floatCount) {
    remember(buffer, data, floatCount * sizeof(float));
}

void HeadlessContext::uploadVertexData(GpuId buffer, const void* data, size_t bytes) { remember(buffer, data, bytes); }

void HeadlessContext::uploadIndexBuffer(GpuId buffer, const uint16_t* data, size_t count) {
    remember(buffer, data, count * sizeof(uint16_t));
}

void HeadlessContext::setProgram(GpuId program) {
    check();
    _state.program = program;
}

void HeadlessContext::setProgramConstants(ShaderStage stage, int firstRegister, const float* data, int registers) {
    check();
    auto& target = stage == ShaderStage::Vertex ? _state.vertexConstants : _state.fragmentConstants;
    for (int i = 0; i < registers; ++i) {
        const int r = firstRegister + i;
        // A skipped register still uses up its four floats: with firstRegister 30 and registers 4,
        // data[0..7] fills 30 and 31 and the rest is dropped.
        if (r < 0 || r >= REGISTERS) continue;
        for (int c = 0; c < 4; ++c) target[size_t(r)][size_t(c)] = data[i * 4 + c];
    }
}

void HeadlessContext::setVertexBufferAt(int index, GpuId buffer, int floatOffset, int components, int strideFloats) {
    if (index < 0 || index >= SLOTS) return;
    _state.attributes[size_t(index)] = {buffer, floatOffset * 4, components, strideFloats * 4};
}

void HeadlessContext::setVertexAttribute(int index, GpuId buffer, int byteOffset, VertexFormat format, int strideBytes) {
    if (index < 0 || index >= SLOTS) return;
    // Adding 16 keeps these codes (16 to 20) apart from the component counts 1 to 4 that
    // setVertexBufferAt puts in the same field.
    _state.attributes[size_t(index)] = {buffer, byteOffset, 16 + int(format), strideBytes};
}

void HeadlessContext::setTextureAt(int slot, GpuId texture, TextureSmoothing smoothing, bool repeat, bool mipMapped) {
    if (slot < 0 || slot >= SLOTS) return;
    _state.textures[size_t(slot)] = {texture, int(smoothing), repeat, mipMapped};
}

void HeadlessContext::drawTriangles(GpuId indexBuffer, int firstIndex, int triangles) {
    check();
    ++_stats.drawCalls;
    // A count of -1, meaning all, adds a draw call but no triangles.
    if (triangles > 0) _stats.triangles += triangles;
    if (!_fingerprinting) return;
    uint64_t& d = _digest;
    const int call[3] = {int(_state.program), firstIndex, triangles};
    mix(call, sizeof call, d);
    const uint64_t indices = contentOf(indexBuffer);
    mix(&indices, sizeof indices, d);
    mix(_state.vertexConstants.data(), sizeof _state.vertexConstants, d);
    mix(_state.fragmentConstants.data(), sizeof _state.fragmentConstants, d);
    for (const Attribute& a : _state.attributes) {
        if (!a.buffer) continue;
        // Buffers enter by content and not by id, so the same vertices held in another buffer give
        // the same digest.
        const uint64_t content = contentOf(a.buffer);
        const int layout[3] = {a.offset, a.format, a.stride};
        mix(&content, sizeof content, d);
        mix(layout, sizeof layout, d);
    }
    for (const Texture& t : _state.textures) {
        if (!t.id) continue;
        const uint64_t content = contentOf(t.id);
        // Copied into an int array because hashing the struct itself would take in its padding
        // bytes. The id goes in too, since the content hash covers upload levels and not pixels.
        const int sampling[4] = {int(t.id), t.smoothing, t.repeat, t.mipMapped};
        mix(&content, sizeof content, d);
        mix(sampling, sizeof sampling, d);
    }
    const int blend[2] = {int(_state.blend.source), int(_state.blend.destination)};
    mix(blend, sizeof blend, d);
    const PixelRect scissor = _state.scissor.value_or(PixelRect{-1, -1, -1, -1});
    mix(&scissor, sizeof scissor, d);
}

texture::BitmapData HeadlessContext::readBackBuffer() { return {}; }

// _next keeps counting through a loss, so ids made after recreate do not repeat earlier ones.
void HeadlessContext::loseContext() {
    _lost = true;
    _textures.clear();
    _contents.clear();
}

void HeadlessContext::recreate() {
    _lost = false;
    _generation = nextGeneration();
}

}  // namespace platform::render
