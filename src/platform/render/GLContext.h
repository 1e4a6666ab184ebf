#pragma once
#include <array>
#include <map>
#include <set>
#include <vector>

#include "platform/render/IGpuContext.h"

namespace platform::render {

// The GL ES 2 back end (through libepoxy) over the GL context that is current
// on this thread when it is made (an ES 2 context, or desktop GL 2.1).
class GLContext final : public IGpuContext {
public:
    GLContext();
    ~GLContext() override;

    bool isHeadless() const override { return false; }
    bool isLost() const override { return _lost; }
    uint64_t generation() const override { return _generation; }
    int maxTextureSize() const override { return _maxTextureSize; }
    bool isES() const { return _es; }

    void configureBackBuffer(int width, int height) override;
    int backBufferWidth() const override { return _width; }
    int backBufferHeight() const override { return _height; }
    void clear(float r, float g, float b, float a) override;

    GpuId createTexture(int width, int height, bool mipMapped) override;
    void uploadTexture(GpuId texture, int level, int width, int height, const uint8_t* pixels) override;
    void disposeTexture(GpuId texture) override;
    size_t liveTextures() const override { return _textures.size(); }
    GpuId createVertexBuffer() override;
    void uploadVertexBuffer(GpuId buffer, const float* data, size_t floatCount) override;
    void uploadVertexData(GpuId buffer, const void* data, size_t bytes) override;
    GpuId createIndexBuffer() override;
    void uploadIndexBuffer(GpuId buffer, const uint16_t* data, size_t count) override;
    void disposeBuffer(GpuId buffer) override;
    GpuId createProgram(const std::string& vertexSource, const std::string& fragmentSource) override;
    void disposeProgram(GpuId program) override;
    void setProgram(GpuId program) override;
    void setProgramConstants(ShaderStage stage, int firstRegister, const float* data, int registers) override;
    void setVertexBufferAt(int index, GpuId buffer, int floatOffset, int components, int strideFloats) override;
    void setVertexAttribute(int index, GpuId buffer, int byteOffset, VertexFormat format, int strideBytes) override;
    void setTextureAt(int slot, GpuId texture, TextureSmoothing smoothing, bool repeat, bool mipMapped) override;
    void setBlendFactors(BlendFactors factors) override;
    void setScissor(std::optional<PixelRect> rect) override;
    void drawTriangles(GpuId indexBuffer, int firstIndex, int triangles) override;
    texture::BitmapData readBackBuffer() override;
    void loseContext() override;
    void recreate() override;

    static constexpr int MAX_VERTEX_REGISTERS = 128;
    static constexpr int MAX_FRAGMENT_REGISTERS = 64;

private:
    struct ProgramInfo {
        int vcLocation = -1, vcSize = 0;
        int fcLocation = -1, fcSize = 0;
        // The constants the program last got, so that unchanged ones are not sent again.
        std::vector<float> vc, fc;
    };
    struct Attribute {
        GpuId buffer = 0;
        int offset = 0, stride = 0;  // bytes
        VertexFormat format = VertexFormat::Float4;
        bool operator==(const Attribute&) const = default;
    };
    // Sampling of a texture as last set in GL.
    struct Sampling {
        int minFilter = 0, magFilter = 0, wrap = 0;
        bool operator==(const Sampling&) const = default;
    };
    void check() const;
    // GL state is set only where it differs from what this context last set;
    // forget() makes the next use set everything again.
    void forget();
    void bindArrayBuffer(GpuId buffer);
    void bindElementBuffer(GpuId buffer);
    void useProgram(GpuId program);
    void activeSlot(int slot);
    void bindTexture(int slot, GpuId texture);

    bool _es = true;
    bool _lost = false;
    uint64_t _generation = nextGeneration();
    int _width = 1, _height = 1;
    int _maxTextureSize = 2048;
    GpuId _program = 0;
    std::map<GpuId, ProgramInfo> _programs;
    std::set<GpuId> _textures;
    std::map<GpuId, size_t> _buffers;  // buffer -> element count (indices) or floats
    std::set<GpuId> _indexBuffers;
    std::array<Attribute, 8> _attributes{};
    // What GL has now (attributes: buffer 0 = disabled).
    std::array<Attribute, 8> _glAttributes{};
    std::array<GpuId, 8> _glTextures{};
    std::map<GpuId, Sampling> _sampling;
    GpuId _glArrayBuffer = 0, _glElementBuffer = 0, _glProgram = 0;
    int _glActiveSlot = 0;
    BlendFactors _glBlend{};
    bool _glBlendKnown = false;
    std::array<float, MAX_VERTEX_REGISTERS * 4> _vc{};
    std::array<float, MAX_FRAGMENT_REGISTERS * 4> _fc{};
};

}  // namespace platform::render
