#pragma once
#include <array>
#include <map>
#include <optional>
#include <set>

#include "platform/render/IGpuContext.h"

namespace platform::render {

// A context that draws nothing and keeps the same counters as the GL one. It
// also keeps a fingerprint of the frame it is asked to draw: every draw call
// of the frame (since the last clear) with the state it draws with (program,
// constants, attributes and the contents of their buffers, textures with the
// count of uploads each has had and their sampling, blend factors, scissor),
// so that two frames with the same fingerprint are the same picture. The
// fingerprint costs a pass over every upload and draw call, so it is kept only
// when asked for, before the context is made (a test comparing frames).
class HeadlessContext final : public IGpuContext {
public:
    static void setFingerprinting(bool on) { _fingerprinting = on; }
    bool isHeadless() const override { return true; }
    bool isLost() const override { return _lost; }
    uint64_t generation() const override { return _generation; }

    void configureBackBuffer(int width, int height) override;
    int backBufferWidth() const override { return _width; }
    int backBufferHeight() const override { return _height; }
    void clear(float r, float g, float b, float a) override;

    GpuId createTexture(int width, int height, bool mipMapped) override;
    void uploadTexture(GpuId texture, int level, int width, int height, const uint8_t* pixels) override;
    void disposeTexture(GpuId texture) override;
    GpuId createVertexBuffer() override { return newId(); }
    void uploadVertexBuffer(GpuId buffer, const float* data, size_t floatCount) override;
    void uploadVertexData(GpuId buffer, const void* data, size_t bytes) override;
    GpuId createIndexBuffer() override { return newId(); }
    void uploadIndexBuffer(GpuId buffer, const uint16_t* data, size_t count) override;
    void disposeBuffer(GpuId buffer) override { _contents.erase(buffer); }
    GpuId createProgram(const std::string&, const std::string&) override { return newId(); }
    void disposeProgram(GpuId) override {}
    void setProgram(GpuId program) override;
    void setProgramConstants(ShaderStage stage, int firstRegister, const float* data, int registers) override;
    void setVertexBufferAt(int index, GpuId buffer, int floatOffset, int components, int strideFloats) override;
    void setVertexAttribute(int index, GpuId buffer, int byteOffset, VertexFormat format, int strideBytes) override;
    void setTextureAt(int slot, GpuId texture, TextureSmoothing smoothing, bool repeat, bool mipMapped) override;
    void setBlendFactors(BlendFactors factors) override { _state.blend = factors; }
    void setScissor(std::optional<PixelRect> rect) override { _state.scissor = rect; }
    void drawTriangles(GpuId indexBuffer, int firstIndex, int triangles) override;
    texture::BitmapData readBackBuffer() override;
    void loseContext() override;
    void recreate() override;

    size_t liveTextures() const override { return _textures.size(); }

    // The fingerprint of what was drawn since the last clear.
    uint64_t frameDigest() const { return _digest; }

private:
    static constexpr int REGISTERS = 32;
    static constexpr int SLOTS = 8;
    struct Attribute {
        GpuId buffer = 0;
        int offset = 0, format = 0, stride = 0;
    };
    struct Texture {
        GpuId id = 0;
        int smoothing = 0;
        bool repeat = false, mipMapped = false;
    };
    // What a draw call draws with; starts afresh with every frame.
    struct State {
        GpuId program = 0;
        std::array<std::array<float, 4>, REGISTERS> vertexConstants{};
        std::array<std::array<float, 4>, REGISTERS> fragmentConstants{};
        std::array<Attribute, SLOTS> attributes{};
        std::array<Texture, SLOTS> textures{};
        BlendFactors blend;
        std::optional<PixelRect> scissor;
    };
    void check() const;
    GpuId newId();
    void mix(const void* data, size_t bytes, uint64_t& into) const;
    void remember(GpuId buffer, const void* data, size_t bytes);
    uint64_t contentOf(GpuId id) const;

    bool _lost = false;
    uint64_t _generation = nextGeneration();
    GpuId _next = 1;
    int _width = 1, _height = 1;
    std::set<GpuId> _textures;
    // A fingerprint of each buffer's contents, and of each texture's uploads.
    std::map<GpuId, uint64_t> _contents;
    State _state;
    uint64_t _digest = 0;
    static inline bool _fingerprinting = false;
};

}  // namespace platform::render
