/*
 * Passes buffer, texture, state and draw calls on to a private HeadlessContext and keeps its own
 * notes beside it for a test to read directly. A program id enters the live set when the program
 * is made and leaves it on disposal or context loss. Texture bindings are noted by slot on their
 * way to the inner context, so the notes show the last binding asked for.
 */
#pragma once
// A headless GPU context that also notes the programs made and disposed and
// what each texture slot holds.
#include <array>
#include <set>

#include "platform/render/HeadlessContext.h"
#include "platform/texture/BitmapData.h"

namespace mesh_test {

using namespace platform::render;

class RecordingGpuContext : public IGpuContext {
public:
    std::set<GpuId> livePrograms;
    // Neither disposal nor context loss lowers this count: two programs made under different ids
    // and one disposed leave 2 here and one id in livePrograms.
    int programsMade = 0;
    std::array<GpuId, 8> slots{};

    bool isHeadless() const override { return true; }
    bool isLost() const override { return _inner.isLost(); }
    uint64_t generation() const override { return _inner.generation(); }
    void configureBackBuffer(int w, int h) override { _inner.configureBackBuffer(w, h); }
    int backBufferWidth() const override { return _inner.backBufferWidth(); }
    int backBufferHeight() const override { return _inner.backBufferHeight(); }
    void clear(float r, float g, float b, float a) override { _inner.clear(r, g, b, a); }
    GpuId createTexture(int w, int h, bool m) override { return _inner.createTexture(w, h, m); }
    void uploadTexture(GpuId t, int l, int w, int h, const uint8_t* p) override { _inner.uploadTexture(t, l, w, h, p); }
    void disposeTexture(GpuId t) override { _inner.disposeTexture(t); }
    GpuId createVertexBuffer() override { return _inner.createVertexBuffer(); }
    void uploadVertexBuffer(GpuId b, const float* d, size_t n) override { _inner.uploadVertexBuffer(b, d, n); }
    void uploadVertexData(GpuId b, const void* d, size_t n) override { _inner.uploadVertexData(b, d, n); }
    GpuId createIndexBuffer() override { return _inner.createIndexBuffer(); }
    void uploadIndexBuffer(GpuId b, const uint16_t* d, size_t n) override { _inner.uploadIndexBuffer(b, d, n); }
    void disposeBuffer(GpuId b) override { _inner.disposeBuffer(b); }
    GpuId createProgram(const std::string& v, const std::string& f) override {
        GpuId id = _inner.createProgram(v, f);
        livePrograms.insert(id);
        ++programsMade;
        return id;
    }
    void disposeProgram(GpuId p) override { livePrograms.erase(p); }
    void setProgram(GpuId p) override { _inner.setProgram(p); }
    void setProgramConstants(ShaderStage s, int r, const float* d, int n) override { _inner.setProgramConstants(s, r, d, n); }
    void setVertexBufferAt(int i, GpuId b, int o, int c, int s) override { _inner.setVertexBufferAt(i, b, o, c, s); }
    void setVertexAttribute(int i, GpuId b, int o, VertexFormat f, int s) override { _inner.setVertexAttribute(i, b, o, f, s); }
    void setTextureAt(int slot, GpuId t, TextureSmoothing s, bool r, bool m) override {
        // Slots 0 to 7 are noted. Another index skips the note, which keeps the write inside the
        // array, but the call below still reaches the inner context.
        if (slot >= 0 && slot < 8) slots[size_t(slot)] = t;
        _inner.setTextureAt(slot, t, s, r, m);
    }
    void setBlendFactors(BlendFactors f) override { _inner.setBlendFactors(f); }
    void setScissor(std::optional<PixelRect> r) override { _inner.setScissor(r); }
    void drawTriangles(GpuId ib, int first, int n) override {
        _inner.drawTriangles(ib, first, n);
        // _stats is inherited and belongs to this object, so forwarding the draw does not change
        // it; this increment does.
        ++_stats.drawCalls;
    }
    platform::texture::BitmapData readBackBuffer() override { return _inner.readBackBuffer(); }
    void loseContext() override {
        // A lost context takes its programs with it, so the live set empties without a
        // disposeProgram call for each. slots and programsMade keep their values.
        livePrograms.clear();
        _inner.loseContext();
    }
    void recreate() override { _inner.recreate(); }
    size_t liveTextures() const override { return _inner.liveTextures(); }

private:
    HeadlessContext _inner;
};

}  // namespace mesh_test
