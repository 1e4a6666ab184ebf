#pragma once
#include <set>

#include "platform/render/IGpuContext.h"

namespace platform::render {

// A context that draws nothing and keeps the same counters as the GL one.
class HeadlessContext final : public IGpuContext {
public:
    bool isHeadless() const override { return true; }
    bool isLost() const override { return _lost; }
    uint64_t generation() const override { return _generation; }

    void configureBackBuffer(int width, int height) override;
    int backBufferWidth() const override { return _width; }
    int backBufferHeight() const override { return _height; }
    void clear(float, float, float, float) override { check(); }

    GpuId createTexture(int width, int height, bool mipMapped) override;
    void uploadTexture(GpuId texture, int level, int width, int height, const uint8_t* pixels) override;
    void disposeTexture(GpuId texture) override;
    GpuId createVertexBuffer() override { return newId(); }
    void uploadVertexBuffer(GpuId, const float*, size_t) override { check(); }
    void uploadVertexData(GpuId, const void*, size_t) override { check(); }
    GpuId createIndexBuffer() override { return newId(); }
    void uploadIndexBuffer(GpuId, const uint16_t*, size_t) override { check(); }
    void disposeBuffer(GpuId) override {}
    GpuId createProgram(const std::string&, const std::string&) override { return newId(); }
    void disposeProgram(GpuId) override {}
    void setProgram(GpuId) override { check(); }
    void setProgramConstants(ShaderStage, int, const float*, int) override { check(); }
    void setVertexBufferAt(int, GpuId, int, int, int) override {}
    void setVertexAttribute(int, GpuId, int, VertexFormat, int) override {}
    void setTextureAt(int, GpuId, TextureSmoothing, bool, bool) override {}
    void setBlendFactors(BlendFactors) override {}
    void setScissor(std::optional<PixelRect>) override {}
    void drawTriangles(GpuId indexBuffer, int firstIndex, int triangles) override;
    texture::BitmapData readBackBuffer() override;
    void loseContext() override;
    void recreate() override;

    size_t liveTextures() const override { return _textures.size(); }

private:
    void check() const;
    GpuId newId();
    bool _lost = false;
    uint64_t _generation = nextGeneration();
    GpuId _next = 1;
    int _width = 1, _height = 1;
    std::set<GpuId> _textures;
};

}  // namespace platform::render
