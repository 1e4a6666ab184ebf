#include "platform/render/HeadlessContext.h"

#include "platform/render/GpuError.h"
#include "platform/texture/BitmapData.h"

namespace platform::render {

void HeadlessContext::check() const {
    if (_lost) throw MissingContextError();
}

GpuId HeadlessContext::newId() {
    check();
    return _next++;
}

void HeadlessContext::configureBackBuffer(int width, int height) {
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
}

GpuId HeadlessContext::createTexture(int, int, bool) {
    GpuId id = newId();
    _textures.insert(id);
    return id;
}

void HeadlessContext::uploadTexture(GpuId, int level, int, int, const uint8_t*) {
    check();
    if (level == 0) ++_stats.textureUploads;
}

void HeadlessContext::disposeTexture(GpuId texture) { _textures.erase(texture); }

void HeadlessContext::drawTriangles(GpuId, int, int triangles) {
    check();
    ++_stats.drawCalls;
    if (triangles > 0) _stats.triangles += triangles;
}

texture::BitmapData HeadlessContext::readBackBuffer() { return {}; }

void HeadlessContext::loseContext() {
    _lost = true;
    _textures.clear();
}

void HeadlessContext::recreate() {
    _lost = false;
    _generation = nextGeneration();
}

}  // namespace platform::render
