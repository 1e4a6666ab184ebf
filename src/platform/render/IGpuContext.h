#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/BlendMode.h"
#include "platform/render/RenderStats.h"
#include "platform/render/TextureSmoothing.h"

namespace platform::texture {
class BitmapData;
}

namespace platform::render {

using GpuId = uint32_t;  // 0 is "none"

enum class ShaderStage { Vertex, Fragment };

// How a vertex attribute reads its components: one to four floats, or four
// unsigned bytes read as values in [0, 1] (a colour).
enum class VertexFormat { Float1, Float2, Float3, Float4, Bytes4 };

// A pixel rectangle of the back buffer, origin at the top left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Direct GPU access: textures, vertex and index buffers, programs with constant
// registers, eight texture slots, blend factors and indexed triangle drawing.
// Conventions of programs made here: attributes va0..va7 (vec4),
// constants `uniform vec4 vc[n]` / `fc[n]` (register i is element i), samplers
// fs0..fs7 for slots 0..7. Every operation on a lost context throws
// MissingContextError.
class IGpuContext {
public:
    virtual ~IGpuContext() = default;

    virtual bool isHeadless() const = 0;
    virtual bool isLost() const = 0;
    // Changes every time the context (re)creates its GPU objects. Drawn from
    // one count for the whole process, so no two contexts ever share a value
    // and an object made in one is never taken for an object of another.
    virtual uint64_t generation() const = 0;
    static uint64_t nextGeneration();
    // Non-power-of-two textures without mip maps (GL ES 2 rules).
    virtual bool supportsRectangleTextures() const { return true; }
    virtual int maxTextureSize() const { return 4096; }
    // The feature level, in the phone runtime's terms: GL ES 2 offers what its
    // "baselineExtended" profile does.
    virtual std::string profile() const { return "baselineExtended"; }

    // The back buffer size in pixels; the viewport covers it.
    virtual void configureBackBuffer(int width, int height) = 0;
    virtual int backBufferWidth() const = 0;
    virtual int backBufferHeight() const = 0;
    virtual void clear(float r, float g, float b, float a) = 0;

    // Textures: RGBA8 levels; `pixels` holds width * height * 4 bytes, rows top-down.
    virtual GpuId createTexture(int width, int height, bool mipMapped) = 0;
    virtual void uploadTexture(GpuId texture, int level, int width, int height, const uint8_t* pixels) = 0;
    virtual void disposeTexture(GpuId texture) = 0;
    // Textures made and not yet disposed (or dropped with a lost context).
    virtual size_t liveTextures() const = 0;

    // Buffers: vertices as floats, indices as 16-bit values.
    virtual GpuId createVertexBuffer() = 0;
    virtual void uploadVertexBuffer(GpuId buffer, const float* data, size_t floatCount) = 0;
    // Vertex data of any layout (floats and colour bytes interleaved), `bytes` long.
    virtual void uploadVertexData(GpuId buffer, const void* data, size_t bytes) = 0;
    virtual GpuId createIndexBuffer() = 0;
    virtual void uploadIndexBuffer(GpuId buffer, const uint16_t* data, size_t count) = 0;
    virtual void disposeBuffer(GpuId buffer) = 0;

    // Programs from vertex and fragment shader text; throws ShaderError.
    virtual GpuId createProgram(const std::string& vertexSource, const std::string& fragmentSource) = 0;
    virtual void disposeProgram(GpuId program) = 0;
    virtual void setProgram(GpuId program) = 0;
    // Constant registers of a stage, four floats each, from `firstRegister` on.
    virtual void setProgramConstants(ShaderStage stage, int firstRegister, const float* data, int registers) = 0;
    // Attribute `index` reads `components` floats at `floatOffset` of every
    // vertex of `strideFloats` floats; buffer 0 unbinds it.
    virtual void setVertexBufferAt(int index, GpuId buffer, int floatOffset, int components, int strideFloats) = 0;
    // The same in bytes: `format` at `byteOffset` of every vertex of `strideBytes` bytes.
    virtual void setVertexAttribute(int index, GpuId buffer, int byteOffset, VertexFormat format, int strideBytes) = 0;
    // Slot 0..7; texture 0 unbinds it.
    virtual void setTextureAt(int slot, GpuId texture, TextureSmoothing smoothing = TextureSmoothing::Bilinear,
                              bool repeat = false, bool mipMapped = false) = 0;
    virtual void setBlendFactors(BlendFactors factors) = 0;
    virtual void setScissor(std::optional<PixelRect> rect) = 0;
    // One draw call of `triangles` triangles (-1: all) from `firstIndex`.
    virtual void drawTriangles(GpuId indexBuffer, int firstIndex, int triangles) = 0;

    // The back buffer as it is now (before any swap). Empty when headless.
    virtual texture::BitmapData readBackBuffer() = 0;

    // Drops every GPU object as a lost device would; then re-creates the
    // context so that its owners can rebuild (see Renderer::simulateContextLoss).
    virtual void loseContext() = 0;
    virtual void recreate() = 0;

    RenderStats& stats() { return _stats; }
    const RenderStats& stats() const { return _stats; }
    void resetStats() { _stats = {}; }

protected:
    RenderStats _stats;
};

}  // namespace platform::render
